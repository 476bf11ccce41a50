// Swaps through pointer events on the board: taps, drags, returns, the two moves, steps, the stage-reward
// message, completion and hints.
#include "BoardFixture.h"

namespace {

const Level FirstGuide{GEnum::FormType::Square, 0, 0, true};  // four tiles dealt {0:1, 1:0, 2:3, 3:2}
const Level Triangles{GEnum::FormType::Triangle, 0, 9};       // 24 tiles in two groups

engine::Vector3 LocalPos(Tile& t) {
    return t.Transform().LocalPosition();
}

}  // namespace

using SwapTest = BoardFixture;

// A tap on one tile and then on another swaps them in two moves of 0.2 s.
TEST_F(SwapTest, TapTapSwapsAfterTwoMoves) {
    ASSERT_TRUE(Open(FirstGuide));
    Tap(0);
    EXPECT_EQ(TileAt(0).TileState(), GEnum::TileState::Selecting);
    Tap(1);
    EXPECT_TRUE(InPlace(0));
    EXPECT_TRUE(InPlace(1));
    Step(0.1);
    EXPECT_GT((LocalPos(TileAt(0)) - TileAt(0).RightLocalPosition).Length(), 10.0f);
    Step(0.12);
    EXPECT_LT((LocalPos(TileAt(0)) - TileAt(0).RightLocalPosition).Length(), 0.01f);
    EXPECT_LT((LocalPos(TileAt(1)) - TileAt(1).RightLocalPosition).Length(), 0.01f);
    EXPECT_TRUE(TileAt(0).Fixed());
    EXPECT_EQ(Board().FinishTileCount(), 2);
    EXPECT_EQ(Board().SelectingTile(), nullptr);
}

TEST_F(SwapTest, TappingTheSelectedTileAgainDeselects) {
    ASSERT_TRUE(Open(FirstGuide));
    Tap(0);
    Tap(0);
    EXPECT_EQ(Board().SelectingTile(), nullptr);
    EXPECT_EQ(TileAt(0).TileState(), GEnum::TileState::Idle);
    EXPECT_EQ(Board().TilePositionDic().at(0), 1);
}

TEST_F(SwapTest, DragOntoATileOfTheSameGroupSwaps) {
    ASSERT_TRUE(Open(FirstGuide));
    DragTo(0, Centre(1));
    EXPECT_TRUE(InPlace(0));
    EXPECT_TRUE(InPlace(1));
    Step(0.25);
    EXPECT_LT((LocalPos(TileAt(0)) - TileAt(0).RightLocalPosition).Length(), 0.01f);
    EXPECT_LT((LocalPos(TileAt(1)) - TileAt(1).RightLocalPosition).Length(), 0.01f);
}

// Dropped where no tile of its group lies under its outline centre, a tile goes back to its slot.
TEST_F(SwapTest, FailedDropsReturnTheTile) {
    ASSERT_TRUE(Open(Triangles));
    StatusUtil::CurrentHeart(3);
    const auto before = Board().TilePositionDic();
    // The tile of the other group nearest the board's middle: a dragged tile is kept inside the drag area, so
    // a drop onto a tile at the edge would not put the dragged tile's centre where the pointer is.
    engine::Vector2 middle{0, 0};
    for (Tile* t : Board().TileList())
        middle += Centre(t->RightIndex) / static_cast<float>(Board().TileList().size());
    Tile* otherGroup = nullptr;
    for (Tile* t : Board().TileList())
        if (t->FormIndex != TileAt(0).FormIndex &&
            (!otherGroup ||
             (Centre(t->RightIndex) - middle).Length() < (Centre(otherGroup->RightIndex) - middle).Length()))
            otherGroup = t;
    ASSERT_NE(otherGroup, nullptr);
    const std::vector<std::pair<const char*, engine::Vector2>> drops = {
        {"onto another group", Centre(otherGroup->RightIndex)},
        {"off the board", {540, 40}},
    };
    for (auto [what, to] : drops) {
        SCOPED_TRACE(what);
        engine::Vector3 slot = Board().TileRightPositionDic().at(TileAt(0).CurrentIndex());
        DragTo(0, to);
        EXPECT_EQ(Board().TilePositionDic(), before);
        Step(0.22);
        EXPECT_LT((LocalPos(TileAt(0)) - slot).Length(), 0.01f);
        EXPECT_FALSE(TileAt(0).InRotate);  // home quietly, no shake
        Step(0.6);
        EXPECT_FALSE(TileAt(0).InRotate);
        EXPECT_EQ(Board().SelectingTile(), nullptr);
        EXPECT_EQ(StatusUtil::CurrentHeart(), 3);
    }
}

TEST_F(SwapTest, TappingATileOfAnotherGroupShakesBothAndCostsNothing) {
    ASSERT_TRUE(Open(Triangles));
    StatusUtil::CurrentHeart(3);
    const auto before = Board().TilePositionDic();
    Tile* other = nullptr;
    for (Tile* t : Board().TileList())
        if (t->FormIndex != TileAt(0).FormIndex) other = t;
    Tap(0);
    Tap(other->RightIndex);
    EXPECT_EQ(Board().TilePositionDic(), before);
    EXPECT_TRUE(TileAt(0).InRotate);
    EXPECT_TRUE(other->InRotate);
    EXPECT_EQ(Board().SelectingTile(), nullptr);
    EXPECT_EQ(StatusUtil::CurrentHeart(), 3);
}

// A press on a tile while two tiles still move brings both to their slots and counts them first.
TEST_F(SwapTest, PressDuringMovesCompletesThem) {
    ASSERT_TRUE(Open(FirstGuide));
    Tap(0);
    Tap(1);
    EXPECT_EQ(Board().FinishTileCount(), 0);
    engine::EventSystem::Current()->Tap(Centre(2));
    Frames(1);
    EXPECT_EQ(Board().FinishTileCount(), 2);
    EXPECT_LT((LocalPos(TileAt(1)) - TileAt(1).RightLocalPosition).Length(), 0.01f);
}

TEST_F(SwapTest, LastTileCompletesTheLevel) {
    ASSERT_TRUE(Open(FirstGuide));
    std::vector<int> stars;
    engine::EventBus::Global().Subscribe<GEvent_Game_Progress>(
        [&](const GEvent_Game_Progress& e) { stars.push_back(e.StarCount); });
    Tap(0);
    Tap(1);
    Step(0.25);
    EXPECT_EQ(screen.completions, 0);
    Tap(2);
    Tap(3);
    Step(0.25);
    EXPECT_EQ(screen.completions, 1);
    EXPECT_TRUE(Board().IsGameComplete());
    EXPECT_EQ(stars, std::vector<int>{1});
    auto save = SaveData::FromJson(ReadSave());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->Status, GEnum::LevelStatus::Finish);
    EXPECT_FALSE(save->TilePositionDic);
}

// The stage-reward message goes out once, when a swap lifts the count of tiles in place to 12 or past it.
TEST_F(SwapTest, StageRewardAtTwelveTilesInPlace) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> cycle;  // a three-tile cycle besides the pairs (0: none)
        int expected;
    };
    const std::vector<Case> cases = {
        {"10 to 12", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}}, {}, 1},
        {"11 to 13", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}, {14, 15, 16}, 1},
        {"12 to 14", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}}, {}, 0},
    };
    const Level level{GEnum::FormType::Square, 0, 31};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dic = Swapped(24, c.pairs);
        if (!c.cycle.empty()) {
            dic[c.cycle[0]] = c.cycle[1];
            dic[c.cycle[1]] = c.cycle[2];
            dic[c.cycle[2]] = c.cycle[0];
        }
        SaveArrangement(level, 1000, dic);
        ASSERT_TRUE(Open(level));
        ASSERT_TRUE(screen.restored);
        int sent = 0;
        auto id = engine::EventBus::Global().Subscribe<GEvent_Stage_Reward>(
            [&](const GEvent_Stage_Reward&) { ++sent; });
        Tap(0);
        Tap(1);
        Step(0.25);
        Tap(2);
        Tap(3);
        Step(0.25);
        engine::EventBus::Global().Unsubscribe(id);
        EXPECT_EQ(sent, c.expected);
    }
}

class SideLevelTest : public BoardFixture {
protected:
    SideLevelTest() {
        StatusUtil::CurrentGameMode(1);
        StatusUtil::CurrentSpecialLevelIndex(0);
        StatusUtil::HighestSpecialLevelIndex(0);
    }
};

// Dealt {0:1, 1:6, 2:0, 3:5, 4:3, 5:7, 6:2, 7:4}.
TEST_F(SideLevelTest, HeartsStartFullAndOnlySwapsPlacingNothingCost) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
    const int max = GameConfig::GetSideModeStuct(0).ExtraStep;
    ASSERT_GT(max, 1);
    EXPECT_EQ(StatusUtil::MaxHeart(), max);
    EXPECT_EQ(Board().HeartLeft(), max);
    int refreshes = 0;
    engine::EventBus::Global().Subscribe<GEvent_Step_Refresh>(
        [&](const GEvent_Step_Refresh&) { ++refreshes; });
    Tap(0);
    Tap(3);  // tile 0 to slot 5, tile 3 to slot 1: nothing placed
    EXPECT_EQ(Board().HeartLeft(), max - 1);
    EXPECT_EQ(refreshes, 1);
    Step(0.3);
    Tap(2);
    Tap(0);  // tile 2 (slot 0) and tile 0 (slot 5): tile 0 lands home
    EXPECT_EQ(Board().HeartLeft(), max - 1);
    EXPECT_TRUE(InPlace(0));
    Step(0.3);
    EXPECT_EQ(screen.outOfSteps, 0);
    EXPECT_TRUE(GameManager::Instance().LoadGame() == std::nullopt);  // side levels are never saved
}

TEST_F(SideLevelTest, LastStepOpensTheOutOfStepsCheckAfterTheMoves) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
    Board().HeartLeft(1);
    screen.paused = false;
    Tap(0);
    Tap(3);
    EXPECT_EQ(Board().HeartLeft(), 0);
    Step(0.2);
    EXPECT_EQ(screen.outOfSteps, 0);
    Step(0.1);
    EXPECT_EQ(screen.outOfSteps, 1);
    EXPECT_TRUE(screen.paused);
    Tap(2);
    Tap(0);  // tile 0 home; the steps stay at 0
    Step(0.3);
    EXPECT_EQ(Board().HeartLeft(), 0);
}

using HintTest = BoardFixture;

TEST_F(HintTest, HintPlacesOneMisplacedTile) {
    ASSERT_TRUE(Open(FirstGuide));
    ASSERT_TRUE(Board().Hint());
    Step(0.25);
    EXPECT_EQ(Board().FinishTileCount(), 2);  // the chosen tile and, in a two-tile cycle, its partner
    EXPECT_EQ(StatusUtil::HintUse(), 1);
    EXPECT_FALSE(screen.paused);
}

TEST_F(HintTest, HintThatPlacesNothingReportsIt) {
    ASSERT_TRUE(Open(FirstGuide));
    for (Tile* t : Board().TileList()) t->Locked = true;
    EXPECT_FALSE(Board().Hint());
    EXPECT_EQ(StatusUtil::HintUse(), 0);
    EXPECT_EQ(Board().FinishTileCount(), 0);
}

// With no steps left, every swap but the one that completes the board asks for the out-of-steps popup.
TEST_F(SideLevelTest, AtZeroStepsTheLastSwapOpensNothing) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
    Board().HeartLeft(0);
    int swaps = 0;
    while (!Board().IsGameComplete()) {
        const int before = screen.outOfSteps;
        ASSERT_TRUE(Board().Hint());
        Step(0.5);
        ++swaps;
        if (Board().IsGameComplete())
            EXPECT_EQ(screen.outOfSteps, before) << "the completing swap asked for more steps";
        else
            EXPECT_EQ(screen.outOfSteps, before + 1) << "swap " << swaps;
        ASSERT_LT(swaps, 20);
    }
    EXPECT_GT(swaps, 1);
}
