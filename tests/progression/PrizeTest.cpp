// The prizes drawn from the skins still to buy: the star prize over boards then frames, and the first-win
// box's skin the first time ever; 200 coins once nothing is left.
#include "CaseNames.h"
#include "ProgressionFixture.h"
#include "core/ScriptedRandom.h"
#include "progression/FirstCompleteManager.h"
#include "progression/StarRewardManager.h"

using ItemType = GEnum::ItemType;

namespace {

// The fixture's buyable skins: boards 2 and 4, frames 2 and 4.
struct StarCase {
    const char* name;
    std::vector<std::int32_t> ownedBoards, ownedFrames;
    // The results the scripted random gives back, in order; empty in the row that must not draw at
    // all.
    std::deque<int> draws;
    ItemType type;
    const char* param;
    std::pair<int, int> range;  // asked of the draw; {0, 0} when no draw
};

class StarPrize : public ProgressionTest, public ::testing::WithParamInterface<StarCase> {};

// Buyable skins form one list, boards before frames, and one draw picks from it: 0 and 1 are
// boards 2 and 4, 2 and 3 are frames 2 and 4. Owned skins drop out, so with both boards owned the
// range shrinks to {0, 2} and a draw of 1 gives frame 4.
TEST_P(StarPrize, OneDrawOverBoardsThenFrames) {
    const auto& c = GetParam();
    StatusUtil::GotBoardIdList(c.ownedBoards);
    StatusUtil::GotPhotoFrameIdList(c.ownedFrames);
    auto random = std::make_shared<ScriptedRandom>(c.draws);
    RandomSource::SetShared(random);
    // Without a count the prize is given whatever the stars say; none are added here.
    auto prize = StarRewardManager::Instance().GetReward();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->ItemType, c.type);
    EXPECT_EQ(prize->ItemParam, c.param);
    if (c.range.second > 0) {
        EXPECT_EQ(random->asked, (std::vector<std::pair<int, int>>{c.range}));
    } else {
        EXPECT_TRUE(random->asked.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StarPrize,
    ::testing::Values(StarCase{"first board", {}, {}, {0}, ItemType::Theme_Background, "2", {0, 4}},
                      StarCase{"last board", {}, {}, {1}, ItemType::Theme_Background, "4", {0, 4}},
                      StarCase{"first frame", {}, {}, {2}, ItemType::Theme_PhotoFrame, "2", {0, 4}},
                      StarCase{"last frame", {}, {}, {3}, ItemType::Theme_PhotoFrame, "4", {0, 4}},
                      StarCase{"boards owned", {2, 4}, {}, {1}, ItemType::Theme_PhotoFrame, "4", {0, 2}},
                      StarCase{"all owned", {2, 4}, {2, 4}, {}, ItemType::Coin, "200", {0, 0}}),
    testsupport::ByName());

// GetReward with a count adds the stars first and returns null below six. 4 is too few; 4 + 3 = 7
// gives the prize and resets the count to 0, so the extra star is not carried over.
TEST_F(ProgressionTest, SixStarsGiveThePrizeAndStartOver) {
    RandomSource::SetShared(std::make_shared<ScriptedRandom>(std::deque<int>{0}));
    auto& stars = StarRewardManager::Instance();
    EXPECT_FALSE(stars.GetReward(4));
    EXPECT_EQ(stars.GetCurStarCount(), 4);
    EXPECT_FALSE(stars.CanReward());
    auto prize = stars.GetReward(3);
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->ItemType, ItemType::Theme_Background);
    EXPECT_EQ(StatusUtil::StarRewardStarCount(), 0);
    // Adding stars this way makes the prize due but leaves the count at 6 until it is cleaned.
    stars.AddStarCount(6);
    EXPECT_TRUE(stars.CanReward());
    stars.CleanProgress();
    EXPECT_EQ(stars.GetCurStarCount(), 0);
}

// The second field is how many boxes were opened before; any skin is offered at 0, and the row
// with 1 expects coins although every skin is left.
struct BoxCase {
    const char* name;
    std::int32_t opened;
    std::vector<std::int32_t> ownedBoards, ownedFrames;
    ItemType type;
};

class FirstWinPrize : public ProgressionTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FirstWinPrize, FrameElseBoardElseCoins) {
    const auto& c = GetParam();
    StatusUtil::FirstCompleteRewardTimes(c.opened);
    StatusUtil::GotBoardIdList(c.ownedBoards);
    StatusUtil::GotPhotoFrameIdList(c.ownedFrames);
    // A draw of 1 takes the second candidate. That is id 4 among the frames and among the boards
    // alike, so both skin rows expect "4" and the type tells them apart.
    RandomSource::SetShared(std::make_shared<ScriptedRandom>(std::deque<int>{1}));
    auto prize = FirstCompleteManager::Instance().GetRewardInfo();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->ItemType, c.type);
    // Coins do not depend on the draw: 200 both when nothing is left and for a later box.
    if (c.type == ItemType::Coin) {
        EXPECT_EQ(prize->ItemParam, "200");
    } else {
        EXPECT_EQ(prize->ItemParam, "4");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstWinPrize,
    ::testing::Values(BoxCase{"first box, a frame left", 0, {}, {}, ItemType::Theme_PhotoFrame},
                      BoxCase{"first box, frames owned", 0, {}, {2, 4}, ItemType::Theme_Background},
                      BoxCase{"first box, nothing left", 0, {2, 4}, {2, 4}, ItemType::Coin},
                      BoxCase{"a later box", 1, {}, {}, ItemType::Coin}),
    testsupport::ByName());

}  // namespace
