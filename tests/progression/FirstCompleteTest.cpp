// The first-win box: the day's one chance, taken by the day's first finished level whatever the rest of the
// test gives, and the box's prize.
#include "../ads/AdsFixture.h"
#include "CaseNames.h"
#include "ads/AdManager.h"
#include "core/TestManager.h"
#include "progression/FirstCompleteManager.h"

namespace {

// The first three values are the conditions of the box, the last one is the answer to the day's
// first call.
struct ShowCase {
    const char* name;
    int finished;
    int launchDay;
    bool videoReady;
    bool shown;
};

class FirstCompleteTest : public AdsTest {
protected:
    // Brings the ads up to the point where a video can be asked for: the SDK is started, the
    // remote values are in, and the SDK's own callback arrives, with one frame to handle it.
    FirstCompleteTest() {
        World().CreateObject("TestManager")->AddComponent<TestManager>()->ShowAd = true;
        // Ten in the morning UTC, so advancing by 86400 seconds lands at the same hour of the next
        // day.
        FixClock(1772409600 + 10 * 3600);
        auto& manager = AdManager::Instance();
        manager.InitSDK();
        manager.OnFirebaseFetchSuccess();
        ads.Send({{"type", "OnSdkInitializedCallback"}});
        Frames(1);
    }
    FirstCompleteManager& Manager() { return FirstCompleteManager::Instance(); }
};

class IsShowFirstComplete : public FirstCompleteTest, public ::testing::WithParamInterface<ShowCase> {};

// The question itself uses up the chance. Even a refusal marks the day, so a later level cannot
// get the box after the missing condition has been met.
TEST_P(IsShowFirstComplete, TheFirstCallOfTheDayDecidesAndUsesUpTheDay) {
    const auto& c = GetParam();
    StatusUtil::FinishGameCount(c.finished);
    StatusUtil::LaunchDay(c.launchDay);
    ads.Calls().Answer("isRvReady", c.videoReady);
    EXPECT_EQ(Manager().IsShowFirstComplete(), c.shown);
    EXPECT_TRUE(Manager().IsShowedFirstCompleteToday());
    EXPECT_FALSE(Manager().IsShowFirstComplete()) << "a second level of the day";
    Advance(86400);
    EXPECT_FALSE(Manager().IsShowedFirstCompleteToday()) << "a new day, a new chance";
}

// The first case meets each condition at its lowest value, 7 finished games and launch day 2. The
// others each break just one of them.
INSTANTIATE_TEST_SUITE_P(Table, IsShowFirstComplete,
                         ::testing::Values(ShowCase{"all met", 7, 2, true, true},
                                           ShowCase{"six finished games", 6, 2, true, false},
                                           ShowCase{"first launch day", 7, 1, true, false},
                                           ShowCase{"no video loaded", 7, 2, false, false}),
                         testsupport::ByName());

TEST_F(FirstCompleteTest, TheCounterCountsOpenedBoxes) {
    EXPECT_EQ(Manager().GetFirstCompleteRewardTimes(), 0);
    Manager().AddFirstCompleteRewardTimes();
    // Read from the store, so the count is known to outlive the manager.
    EXPECT_EQ(StatusUtil::FirstCompleteRewardTimes(), 1);
}

}  // namespace
