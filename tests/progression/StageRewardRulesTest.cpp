// The stage-reward gate and its prizes.
#include <gtest/gtest.h>

#include "progression/StageRewardManager.h"

namespace {

// These are checks of pure rules, with no screen or fixture: whether the popup may show, what each
// cell pays, and which cell a marker position falls in. CellIndex turns the position into an index
// and VideoPrize turns that index into coins, so the two must agree on five cells.
struct GateCase {
    const char* name;
    bool loaded;
    int diff;
    bool hard, expert, side;
    bool shows;
};

class StageRewardGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(StageRewardGate, OpensOnlyWhenEveryConditionHolds) {
    const auto& c = GetParam();
    EXPECT_EQ(StageRewardManager::ShouldShow(c.loaded, c.diff, c.hard, c.expert, c.side), c.shows);
}

// Difficulty 1 follows the hard switch and difficulty 2 the expert switch; ExpertOff has hard on
// and still fails. Difficulty 0 fails with both on, and a missing ad or side mode overrules
// everything else.
INSTANTIATE_TEST_SUITE_P(Cases, StageRewardGate,
                         ::testing::Values(GateCase{"NormalNever", true, 0, true, true, false, false},
                                           GateCase{"HardOff", true, 1, false, true, false, false},
                                           GateCase{"HardOn", true, 1, true, false, false, true},
                                           GateCase{"ExpertByDefault", true, 2, false, true, false, true},
                                           GateCase{"ExpertOff", true, 2, true, false, false, false},
                                           GateCase{"NoInterstitial", false, 2, true, true, false, false},
                                           GateCase{"SideMode", true, 2, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageRewardPrizes, NormalAndSideTablesByCell) {
    std::vector<int> normal, side;
    for (int i = 0; i < 5; ++i) {
        normal.push_back(StageRewardManager::VideoPrize(false, i));
        side.push_back(StageRewardManager::VideoPrize(true, i));
    }
    EXPECT_EQ(normal, (std::vector<int>{30, 90, 150, 120, 60}));
    EXPECT_EQ(side, (std::vector<int>{40, 120, 200, 120, 40}));
    EXPECT_EQ(StageRewardManager::BaseCoin, 15);
    EXPECT_EQ(StageRewardManager::SideBaseCoin, 40);
}

// The position is measured from the middle of a bar 500 wide, so each cell is 100 wide and the
// borders lie at -150, -50, 50 and 150. For -149, (-149 + 250) / 100 is 1.01, cell 1; for 900 it
// is 11.5, held at 4.
TEST(StageRewardPrizes, TheMarkerPicksOneOfFiveCellsClampedAtTheEnds) {
    struct {
        float x;
        int index;
    } cases[] = {{-500, 0}, {-250, 0}, {-151, 0}, {-149, 1}, {0, 2}, {149, 3}, {151, 4}, {250, 4}, {900, 4}};
    for (const auto& c : cases) EXPECT_EQ(StageRewardManager::CellIndex(c.x, 500, 5), c.index) << c.x;
}

}  // namespace
