// What the level-complete popup decides before any view: the gift bar, the collection box at open, the rules
// of next and the rate popup's turn.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "RewardRulesFixture.h"
#include "core/GameConfig.h"
#include "progression/CompleteRules.h"

namespace {

// The target is stored plus tiles, held at 100. What is stored afterwards is the target, or 0 once
// the bar is full, so the next level starts a new bar.
struct GiftCase {
    const char* name;
    int stored, tiles;
    int target, storedAfter;
    bool full;
    const char* badge;
};

class GiftBarTest : public RewardRulesTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftBarTest, CountsTheTilesIntoTheBar) {
    const auto& c = GetParam();
    // GiftBar takes only the tiles as an argument; it reads the old percentage from the store and
    // writes the new one back, so this must come first.
    StatusUtil::GiftBoxProgress(c.stored);
    auto bar = CompleteRules::GiftBar(c.tiles);
    // The bar starts its animation from the old value, even though the store already holds the new
    // one.
    EXPECT_EQ(bar.Shown, c.stored);
    EXPECT_EQ(bar.Target, c.target);
    EXPECT_EQ(bar.Full, 100);
    EXPECT_EQ(StatusUtil::GiftBoxProgress(), c.storedAfter) << "stored at open";
    EXPECT_EQ(CompleteRules::GiftBoxFull(bar), c.full);
    EXPECT_EQ(bar.Badge, c.badge);
    EXPECT_EQ(bar.Text(bar.Target), std::to_string(c.target) + "%");
    // The rate is the part still empty: a target of 86 gives 0.14 and a full bar gives 0.
    EXPECT_FLOAT_EQ(bar.EndRate(), 1.0f - static_cast<float>(c.target) / 100.0f);
}

// The first case overshoots, 80 + 36 = 116, and stops at 100 without carrying the 16 over. The
// last reaches 64 + 36 = 100 exactly and counts as full too.
INSTANTIATE_TEST_SUITE_P(Cases, GiftBarTest,
                         ::testing::Values(GiftCase{"From80Reaches100", 80, 36, 100, 0, true, "+36"},
                                           GiftCase{"From50StopsAt86", 50, 36, 86, 86, false, "+36"},
                                           GiftCase{"FirstLevelOfFour", 0, 4, 4, 4, false, "+4"},
                                           GiftCase{"ExactlyFull", 64, 36, 100, 0, true, "+36"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardRulesTest, TheCheatFillsTheGiftBar) {
    // Without the cheat 10 + 4 would give 14. The flag is cleared right after the call, ahead of
    // the expectations, so that it cannot reach another test.
    GameConfig::CheatGiftBox = true;
    StatusUtil::GiftBoxProgress(10);
    auto bar = CompleteRules::GiftBar(4);
    GameConfig::CheatGiftBox = false;
    EXPECT_EQ(bar.Target, 100);
    EXPECT_EQ(StatusUtil::GiftBoxProgress(), 0);
}

// One finished side level: what the store holds before, the scripted draws, and what the popup
// decides and stores from them.
struct BoxCase {
    const char* name;
    bool newest;
    int progress;  // CompletedSideLevelProgress as the game screen left it
    int unlocked;  // collections 0 .. n-1 unlocked
    // Handed out in the order asked: first the choice between collection and coins where there is
    // one, then the place among the locked collections.
    std::deque<int> draws;
    int pre, target;
    int collection;  // -1: none
    int coins;
    int progressAfter;
    bool boxOpens;
    const char* badge;
};

class CollectionBoxTest : public RewardRulesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CollectionBoxTest, DecidesTheBoxAtOpen) {
    const auto& c = GetParam();
    StatusUtil::CompletedSideLevelProgress(c.progress);
    StatusUtil::UnlockCollectionID(Unlocked(c.unlocked));
    StatusUtil::Coin(1000);
    // The script must be in place before the decision, which does the drawing.
    auto random = Script(c.draws);

    // The box is decided first because the bar takes its start and target from it. The decision
    // already changes the store, so it must run once per finished level.
    auto box = CompleteRules::DecideCollectionBox(c.newest);
    auto bar = CompleteRules::SideBar(box, c.newest);

    // The game screen has already counted a newest side level, so its bar starts one lower:
    // progress 3 gives 2. A replay adds nothing and starts at the stored progress.
    EXPECT_EQ(box.PreProgress, c.pre);
    EXPECT_EQ(box.TargetProgress, c.target);
    EXPECT_EQ(box.Collection ? box.Collection->ID : -1, c.collection);
    EXPECT_EQ(box.CoinReward, c.coins);
    EXPECT_EQ(StatusUtil::Coin(), 1000 + c.coins) << "the coins are stored at open";
    EXPECT_EQ(StatusUtil::CompletedSideLevelProgress(), c.progressAfter);
    EXPECT_EQ(CompleteRules::SideBoxFull(bar, box), c.boxOpens);
    EXPECT_EQ(bar.Badge, c.badge);
    EXPECT_EQ(bar.Shown, c.pre);
    EXPECT_EQ(bar.Text(bar.Shown), std::to_string(c.pre) + " / " + std::to_string(c.target));
    // Compares how many draws were asked for with how many were scripted, so a case with no draws
    // also proves that nothing was left to chance.
    EXPECT_TRUE(random->asked.size() == c.draws.size()) << "every scripted draw is used";
    // A collection won here must be the last entry of the list of new unlocks.
    if (c.collection >= 0) {
        auto fresh = StatusUtil::NewUnlockCollectionList();
        EXPECT_EQ(fresh.back(), c.collection);
    }
}

// With 0 and 1 unlocked, a draw of 5 counts from collection 2 and gives 7, with no draw between
// collection and coins. With three unlocked a 0 chooses the collection and the next 0 takes the
// first locked one, 3, while a 1 chooses 200 coins and ends the drawing. With all unlocked there
// is no draw at all. A filled box sets the progress back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionBoxTest,
    ::testing::Values(
        BoxCase{"NotTheNewestSideLevel", false, 2, 1, {}, 2, 3, -1, 0, 2, false, "+0"},
        BoxCase{"ReplayedAtTheTarget", false, 3, 1, {}, 3, 3, -1, 0, 3, false, "+0"},
        BoxCase{"FirstNewestSideLevel", true, 1, 0, {}, 0, 1, 0, 0, 0, true, "+1"},
        BoxCase{"NotFullYet", true, 2, 1, {}, 1, 3, -1, 0, 2, false, "+1"},
        BoxCase{"TwoUnlockedAlwaysUnlocks", true, 3, 2, {5}, 2, 3, 7, 0, 0, true, "+1"},
        BoxCase{"ThreeUnlockedHeadsUnlocks", true, 3, 3, {0, 0}, 2, 3, 3, 0, 0, true, "+1"},
        BoxCase{"ThreeUnlockedTailsGivesCoins", true, 3, 3, {1}, 2, 3, -1, 200, 0, true, "+1"},
        BoxCase{"AllUnlockedGivesCoins", true, 3, 20, {}, 2, 3, -1, 200, 0, true, "+1"},
        // The unlocks were replaced by a merge: the target fell from 3 to 1 under a progress of 2.
        BoxCase{"ProgressPastTheTarget", true, 3, 0, {}, 2, 1, 0, 0, 0, true, "+1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A progress of 3 starts the bar at 2, which can lie beyond a target of 1. The rate must then stop
// at 0 and not turn negative.
TEST_F(RewardRulesTest, APastTargetBarStopsFull) {
    StatusUtil::CompletedSideLevelProgress(3);
    auto box = CompleteRules::DecideCollectionBox(true);
    auto bar = CompleteRules::SideBar(box, true);
    EXPECT_EQ(bar.EndRate(), 0.0f);
}

// The wait and the interstitial are decided separately, so one can apply without the other.
struct NextCase {
    const char* name;
    int highest;
    bool loaded, claimed, side;
    double wait;
    bool interstitial;
};

class NextRulesTest : public RewardRulesTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextRulesTest, WaitAndInterstitial) {
    const auto& c = GetParam();
    // The highest level index is not an argument of either rule; both read it from the store.
    StatusUtil::HighestNormalLevelIndex(c.highest);
    EXPECT_EQ(CompleteRules::NextWait(c.loaded, c.claimed), c.wait);
    EXPECT_EQ(CompleteRules::NextInterstitial(c.claimed, c.side), c.interstitial);
}

// Both rules begin at index 7. The wait needs a loaded ad and no claimed box, but not a normal
// level, so the side level still waits 0.5. The interstitial needs a normal level and no claimed
// box, and it stays true with nothing loaded.
INSTANTIATE_TEST_SUITE_P(Cases, NextRulesTest,
                         ::testing::Values(NextCase{"Index6", 6, true, false, false, 0, false},
                                           NextCase{"Index7", 7, true, false, false, 0.5, true},
                                           NextCase{"Index7NothingLoaded", 7, false, false, false, 0, true},
                                           NextCase{"SideLevel", 9, true, false, true, 0.5, false},
                                           NextCase{"BoxClaimed", 9, true, true, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardRulesTest, TheRateTurnComesOncePerCurrentLevel) {
    GameConfig::RateShowLevelIndexList = {6};
    StatusUtil::HighestNormalLevelIndex(6);
    StatusUtil::CurrentNormalLevelIndex(5);
    EXPECT_FALSE(CompleteRules::TakeRateTurn()) << "an older level replayed";
    StatusUtil::CurrentNormalLevelIndex(6);
    // Taking the turn also records the level, so this is not a plain question: a second call at
    // the same level gives another answer.
    EXPECT_TRUE(CompleteRules::TakeRateTurn());
    EXPECT_EQ(StatusUtil::RateShownLevelList(), (StatusList{6}));
    EXPECT_FALSE(CompleteRules::TakeRateTurn()) << "the same level again";
    // Both indexes move together, so the level counts as current and only the missing list entry
    // can refuse it.
    StatusUtil::HighestNormalLevelIndex(7);
    StatusUtil::CurrentNormalLevelIndex(7);
    EXPECT_FALSE(CompleteRules::TakeRateTurn()) << "7 is not in the list";
}

}  // namespace
