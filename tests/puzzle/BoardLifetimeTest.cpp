// The board after its screen or its tiles are gone, and finishing a level at once only once.
#include <filesystem>

#include "BoardFixture.h"
#include "engine/core/World.h"

namespace {

const Level FirstGuide{GEnum::FormType::Square, 0, 0, true};  // four tiles dealt {0:1, 1:0, 2:3, 3:2}

struct Loss {
    const char* name;
    bool screenGoes;  // the screen goes with its tiles; otherwise only the tiles go (a new board is on its
                      // way)
};

class BoardLifetimeTest : public BoardFixture, public ::testing::WithParamInterface<Loss> {
protected:
    void TakeAway(const Loss& loss) {
        for (engine::Object* child : screen.tileLayer->Children())
            engine::World::Current().DestroyImmediate(child);
        if (loss.screenGoes) screen.life.reset();
    }
};

}  // namespace

// Saving, skipping and hinting on a board that is no longer there touch none of it and change nothing.
TEST_P(BoardLifetimeTest, NothingReachesABoardThatIsGone) {
    ASSERT_TRUE(Open(FirstGuide));
    Tap(0);
    ASSERT_NE(Board().SelectingTile(), nullptr);
    TakeAway(GetParam());
    std::filesystem::remove(GameConfig::GamingDataSavePath);

    EXPECT_TRUE(Board().TileList().empty());
    EXPECT_EQ(Board().SelectingTile(), nullptr);
    Board().SaveGame();
    EXPECT_FALSE(std::filesystem::exists(GameConfig::GamingDataSavePath)) << "saved a board that is gone";
    EXPECT_FALSE(Board().Hint());
    Board().Skip();
    Step(1.5);
    EXPECT_EQ(screen.completions, 0);
    EXPECT_FALSE(Board().IsGameComplete());
    EXPECT_FALSE(std::filesystem::exists(GameConfig::GamingDataSavePath));
}

INSTANTIATE_TEST_SUITE_P(Losses, BoardLifetimeTest,
                         ::testing::Values(Loss{"ScreenClosed", true}, Loss{"TilesGone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

using BoardRebuildTest = BoardFixture;

// A board built on a new screen works although the old screen is gone.
TEST_F(BoardRebuildTest, ANewBoardAfterTheOldScreenWent) {
    ASSERT_TRUE(Open(FirstGuide));
    for (engine::Object* child : screen.tileLayer->Children())
        engine::World::Current().DestroyImmediate(child);
    screen.life = std::make_shared<engine::LifeToken>();
    ASSERT_TRUE(Open(FirstGuide));
    EXPECT_EQ(Board().TileList().size(), 4u);
    Board().SaveGame();
    EXPECT_NE(ReadSave().find("\"TilePositionDic\""), std::string::npos);
}

namespace {

enum class Move { Skip, Wait, Solve };

struct SkipCase {
    const char* name;
    std::vector<Move> moves;
};

class SkipOnceTest : public BoardFixture, public ::testing::WithParamInterface<SkipCase> {};

}  // namespace

// However Skip meets a level, the level completes once.
TEST_P(SkipOnceTest, TheLevelCompletesOnce) {
    ASSERT_TRUE(Open(FirstGuide));
    for (Move m : GetParam().moves) {
        switch (m) {
            case Move::Skip:
                Board().Skip();
                break;
            case Move::Wait:
                Step(0.3);
                break;
            case Move::Solve:
                for (int i = 0; i < 4; i += 2) {
                    Tap(i);
                    Tap(i + 1);
                    Step(0.25);
                }
                break;
        }
    }
    Step(1.5);
    EXPECT_EQ(screen.completions, 1);
    EXPECT_TRUE(Board().IsGameComplete());
}

INSTANTIATE_TEST_SUITE_P(Skips, SkipOnceTest,
                         ::testing::Values(SkipCase{"TwoAtOnce", {Move::Skip, Move::Skip}},
                                           SkipCase{"SecondWhileTilesMoveHome",
                                                    {Move::Skip, Move::Wait, Move::Skip}},
                                           SkipCase{"AfterTheLastSwap", {Move::Solve, Move::Skip}}),
                         [](const auto& info) { return std::string(info.param.name); });
