// The consent bookkeeping at level starts: the step is marked on the first start after a successful ad start,
// the answer reported on the next, and the action held back only on that first one.
#include "AdsFixture.h"
#include "CaseNames.h"
#include "ads/AdManager.h"
#include "ads/GdprManager.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"

namespace {

struct StartsCase {
    const char* name;
    bool adStarted;
    bool consent;                     // the persisted answer before the starts
    std::vector<bool> actionRan;      // per level start
    std::vector<std::string> events;  // consent events over all three
    bool popGdpr, reported;           // the persisted keys afterwards
};

class GdprTest : public AdsTest {
protected:
    GdprTest() { World().CreateObject("TestManager")->AddComponent<TestManager>()->ShowAd = true; }
    // The ad side started, and its plugin reported a successful start when `succeeded`.
    void StartAds(bool succeeded) {
        auto& manager = AdManager::Instance();
        manager.InitSDK();
        manager.OnFirebaseFetchSuccess();
        if (succeeded) ads.Send({{"type", "OnSdkInitializedCallback"}});
        Frames(1);
        ASSERT_EQ(manager.IsInitSuccess(), succeeded);
    }
};

class CheckForGDPR : public GdprTest, public ::testing::WithParamInterface<StartsCase> {};

TEST_P(CheckForGDPR, OverThreeLevelStarts) {
    const auto& c = GetParam();
    StatusUtil::GDPR(c.consent);
    StartAds(c.adStarted);
    std::vector<bool> ran;
    for (int start = 0; start < 3; ++start) {
        bool called = false;
        GdprManager::Instance().CheckForGDPR([&called] { called = true; });
        ran.push_back(called);
    }
    EXPECT_EQ(ran, c.actionRan);
    std::vector<std::string> events;
    for (const char* name : {"consent_gdpr_yes", "consent_gdpr_no"})
        for (std::size_t i = 0; i < Events(name).size(); ++i) events.push_back(name);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(StatusUtil::PopGDPR(), c.popGdpr);
    EXPECT_EQ(StatusUtil::GDPRUserAnalytic(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckForGDPR,
    ::testing::Values(
        StartsCase{
            "ad start, consent given", true, true, {false, true, true}, {"consent_gdpr_yes"}, true, true},
        StartsCase{
            "ad start, consent withdrawn", true, false, {false, true, true}, {"consent_gdpr_no"}, true, true},
        StartsCase{"no ad start", false, true, {true, true, true}, {}, false, false}),
    testsupport::ByName());

TEST_F(GdprTest, AConsentStepPassedEarlierIsReportedOnTheFirstStart) {
    StatusUtil::PopGDPR(true);
    StartAds(true);
    bool called = false;
    GdprManager::Instance().CheckForGDPR([&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Events("consent_gdpr_yes").size(), 1u);
}

}  // namespace
