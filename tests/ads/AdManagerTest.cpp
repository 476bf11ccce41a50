// The ad policy: the build switch, the interstitial rule, the rewarded flow, display failures, the start-up
// sequence and the tracking states.
#include "AdsFixture.h"
#include "RemoteValues.h"
#include "ads/AdManager.h"
#include "ads/FirebaseService.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/MonoService.h"
#include "core/TestManager.h"
#include "engine/event/EventBus.h"
#include "online/NetInfoService.h"

// Sets up a TestManager with ads on and auto-skip off, no interval pending and a known account
// token. Tests that need a running plugin call Started; the others drive the start-up steps
// themselves.
class AdManagerTest : public AdsTest {
protected:
    AdManagerTest() {
        auto* obj = World().CreateObject("TestManager");
        test = obj->AddComponent<TestManager>();
        test->ShowAd = true;
        test->AutoSkipAd = false;
        // A static that outlives a test, so it is cleared here and again in the destructor; a
        // leftover would make the next interstitial "Ad Not Ready".
        MonoService::InterstitialIntervalTimer = 0;
        NetInfoService::Instance().LocalAccountToken("word_12345");
    }
    ~AdManagerTest() override { MonoService::InterstitialIntervalTimer = 0; }
    // The manager's handlers subscribed and the plugin initialised, the banner's first result in.
    void Started() {
        manager.InitSDK();
        // The fetch result triggers initialisation; the two messages then play the plugin's
        // answers, and one frame passes before the test goes on.
        manager.OnFirebaseFetchSuccess();
        ads.Send({{"type", "OnSdkInitializedCallback"}});
        ads.Send("OnBannerLoadedCallback", AdPluginDouble::MaxBanner);
        Frames(1);
    }
    TestManager* test = nullptr;
    AdManager& manager = AdManager::Instance();
};

TEST_F(AdManagerTest, SwitchedOffNothingStartsAndNothingAnswers) {
    test->ShowAd = false;
    manager.AddFirebaseRemoteConfigFetchCallBack();
    manager.InitSDK();
    manager.StartSdkManually();
    // Six seconds is past the five-second fallback that the next test pins, so a start by timer
    // would show up here.
    Step(6);
    engine::EventBus::Global().Send(GEvent_Firebase_FetchSuccess{});
    EXPECT_EQ(ads.Count("initializeSdkWithMediation"), 0u);
    EXPECT_FALSE(manager.RewardedVideoLoaded());
    EXPECT_EQ(manager.GetLtAdValue(), 0);
    int calls = 0;
    manager.ShowRewardVideo(RewardedVideoType::Hint, [&](bool) { ++calls; });
    manager.ShowInterstitial(InterstitialType::StageReward, false);
    // The reward callback is not called even with false, so a caller gets no answer while ads are
    // off.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads.Calls().Calls().size(), 0u);
}

TEST_F(AdManagerTest, TheFallbackStartsOnceAndALateFetchOnlyRefreshesRateLevels) {
    manager.AddFirebaseRemoteConfigFetchCallBack();
    manager.StartSdkManually();
    // 4.9 seconds is just short of the fallback and 0.2 more makes 5.1, which pins the delay near
    // five seconds.
    Step(4.9);
    EXPECT_EQ(ads.Count("initializeSdkWithMediation"), 0u);
    Step(0.2);
    EXPECT_EQ(ads.Count("initializeSdkWithMediation"), 1u);
    EXPECT_EQ(ads.Count("initConsentManager"), 1u);
    UseRemoteValues({{"rate_pop_level_show", "4,8"}});
    engine::EventBus::Global().Send(GEvent_Firebase_FetchSuccess{});
    // Still one: a fetch that comes after the fallback must not initialise the SDK again, though
    // it does replace the rate levels.
    EXPECT_EQ(ads.Count("initializeSdkWithMediation"), 1u);
    EXPECT_EQ(GameConfig::RateShowLevelIndexList, (std::vector<std::int32_t>{4, 8}));
}

TEST_F(AdManagerTest, AMissingTokenIsLoggedAndTheStartGoesOn) {
    manager.OnFirebaseFetchSuccess();  // the ad-analytic table is empty here
    Frames(1);
    // The missing token is logged and setAdjustTokens is skipped, yet the consent, install-day and
    // user calls below still go out.
    EXPECT_TRUE(logs.Any("Lack of token for event:AdLTV_OneDay_Top10Percent"));
    EXPECT_EQ(ads.Count("setAdjustTokens"), 0u);
    EXPECT_EQ(LastArgs("initConsentManager"), (Args{1, S(GameConfig::URL_Privacy.c_str())}));
    EXPECT_EQ(ads.Count("setDayCountSinceInstall"), 1u);
    EXPECT_EQ(LastArgs("setUserId"), Args{S("word")});
    auto super = analytics->CallsOf("thinkinganalytics", "superProperties");
    auto user = analytics->CallsOf("thinkinganalytics", "userSet");
    ASSERT_EQ(super.size(), 1u);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_TRUE(super[0].parameters.contains("kvw_collection_num"));
    EXPECT_TRUE(user[0].parameters.contains("fir_instance_id"));
}

// "3,6,3,x" keeps the first 3, drops the repeat and turns x into 0. An empty piece or text also
// gives 0, and "7a" gives 0 rather than 7, so a piece must be a number as a whole.
TEST(AdManagerParseTest, RateLevelsAndUserIds) {
    struct Rate {
        const char* text;
        std::vector<std::int32_t> levels;
    } rates[] = {{"3,6,3,x", {3, 6, 0}}, {"", {0}}, {"6", {6}}, {"2,,5", {2, 0, 5}}, {"7a,9", {0, 9}}};
    for (const auto& r : rates) EXPECT_EQ(AdManager::ParseRateLevels(r.text), r.levels) << r.text;
    // The id is the text before the first underscore, so "a_b_c" gives "a"; with no underscore it
    // is empty.
    struct Token {
        const char* token;
        const char* id;
    } tokens[] = {{"word_12345", "word"}, {"whole", ""}, {"a_b_c", "a"}, {"_x", ""}};
    for (const auto& t : tokens) EXPECT_EQ(AdManager::UserIdOfToken(t.token), t.id) << t.token;
}

// One row of the interstitial rule: limited applies the finished-games threshold, ready is the
// plugin's answer, and pause is the interval still to run.
struct InterCase {
    const char* name;
    bool limited;
    int finished;
    bool ready;
    float pause;
    bool autoSkip;
    const char* limitation;  // null: shown
};

class InterstitialRuleTest : public AdManagerTest, public ::testing::WithParamInterface<InterCase> {};

TEST_P(InterstitialRuleTest, ShowsOrReportsWhy) {
    const auto& c = GetParam();
    Started();
    test->AutoSkipAd = c.autoSkip;
    StatusUtil::FinishGameCount(c.finished);
    ads.Calls().Answer("isInterstitialReady", c.ready);
    MonoService::InterstitialIntervalTimer = c.pause;
    manager.ShowInterstitial(InterstitialType::GameComplete, c.limited);
    // Auto-skip asks to go back to the game whether or not the ad shows; the
    // below_threshold_auto_skip row covers the refused case.
    EXPECT_EQ(ads.backToGame->Statics().CallsOf("backToGame").size(), c.autoSkip ? 1u : 0u);
    if (c.autoSkip) {
        EXPECT_EQ(ads.backToGame->Statics().Calls()[0].args, Args{std::int64_t{1000}});
    }
    if (!c.limitation) {
        EXPECT_EQ(LastArgs("showInterstitial"), (Args{S(AdPluginDouble::MaxInter), S("GameComplete")}));
        EXPECT_TRUE(manager.AddShow);
    } else {
        EXPECT_EQ(ads.Count("showInterstitial"), 0u);
        EXPECT_EQ(LastArgs("reportShowAdLimitedByClient"),
                  (Args{S(AdPluginDouble::MaxInter), S("GameComplete"), S(c.limitation)}));
        // A refused ad must leave AddShow false, because LaunchManager::RequestCheck turns an
        // app-open ad away while it is set.
        EXPECT_FALSE(manager.AddShow);
    }
}

// The threshold is 7 here: 6 finished games are refused and 7 pass, while an unlimited call passes
// with 0. The last two rows share one reason, so a running pause reads the same as an ad that is
// not ready.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRuleTest,
    ::testing::Values(InterCase{"below_threshold", true, 6, true, 0, false, AdManager::NotReachTargetLevel},
                      InterCase{"below_threshold_auto_skip", true, 6, true, 0, true,
                                AdManager::NotReachTargetLevel},
                      InterCase{"at_threshold_ready", true, 7, true, 0, false, nullptr},
                      InterCase{"unlimited_ignores_threshold", false, 0, true, 0, false, nullptr},
                      InterCase{"not_ready", true, 9, false, 0, false, "Ad Not Ready"},
                      InterCase{"pause_running", true, 9, true, 5, false, "Ad Not Ready"}),
    [](const ::testing::TestParamInfo<InterCase>& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, TheIntervalRestartsWithEveryFullScreenAd) {
    UseRemoteValues({{"ad_interstitial_interval", "30"}});
    Started();
    ads.Calls().Answer("isInterstitialReady", true);
    manager.ShowInterstitial(InterstitialType::StageReward, false);
    EXPECT_EQ(ads.Count("showInterstitial"), 1u);
    // MonoService joins after the first ad, so its 20 seconds run against the 30-second interval:
    // about 10 remain and the second call is refused though the plugin says ready.
    World().CreateObject("MonoService")->AddComponent<MonoService>();
    Step(20);
    manager.ShowInterstitial(InterstitialType::StageReward, false);
    EXPECT_EQ(ads.Count("showInterstitial"), 1u);
    EXPECT_EQ(LastArgs("reportShowAdLimitedByClient")[2], S("Ad Not Ready"));
}

TEST_F(AdManagerTest, ARewardedVideoBeforeInitialisationBecomesAPluginEvent) {
    // Answered before Started, so the manager finds the SDK uninitialised although the callback
    // has been sent.
    ads.Calls().Answer("isSdkInitialized", false);
    Started();
    int calls = 0;
    manager.ShowRewardVideo(RewardedVideoType::Hint, [&](bool) { ++calls; });
    EXPECT_EQ(LastArgs("trackEvent")[0], S("Ad_rewarded_video_show"));
    auto puts = ads.bundle->Made().at(0)->Calls();
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(puts[0].args, (Args{S("Limitation"), S("AdSDK Not Initialized")}));
    EXPECT_EQ(puts[2].args, (Args{S("Placement"), S("Hint")}));
    EXPECT_EQ(calls, 0);
}

TEST_F(AdManagerTest, ARewardedVideoNotReadyIsReported) {
    Started();
    ads.Calls().Answer("isRvReady", false);
    int calls = 0;
    manager.ShowRewardVideo(RewardedVideoType::Continue, [&](bool) { ++calls; });
    EXPECT_EQ(LastArgs("reportShowAdLimitedByClient"),
              (Args{S(AdPluginDouble::MaxRewarded), S("Continue"), S("Ad Not Ready")}));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(manager.AddShow);
}

TEST_F(AdManagerTest, AShownRewardedVideoCallsBackOnceAfterTheCheckMessage) {
    Started();
    ads.Calls().Answer("isRvReady", true);
    std::vector<std::string> order;
    engine::EventBus::Global().Subscribe<GEvent_Ad_Rewarded_Check>(
        [&](const GEvent_Ad_Rewarded_Check&) { order.push_back("check"); });
    manager.ShowRewardVideo(RewardedVideoType::Hint,
                            [&](bool earned) { order.push_back(earned ? "yes" : "no"); });
    // AddShow is set by the request itself, before the plugin reports the ad as displayed.
    EXPECT_TRUE(manager.AddShow);
    EXPECT_EQ(LastArgs("showRv"), (Args{S(AdPluginDouble::MaxRewarded), S("Hint")}));
    const char* id = AdPluginDouble::MaxRewarded;
    ads.Send("OnRvDisplayedCallback", id);
    ads.Send(
        {{"type", "OnRvRewardedCallback"}, {"ad_id", id}, {"reward_label", "hint"}, {"reward_amount", 1}});
    ads.Send("OnRvClosedCallback", id);
    EXPECT_EQ(order, (std::vector<std::string>{"check", "yes"}));
    EXPECT_EQ(Events("Ad_rewarded_video_end").size(), 1u);
    // Closing does not clear the flag at once; it drops within the next 0.35 seconds, so an
    // app-open check right after closing is still refused.
    EXPECT_TRUE(manager.AddShow);
    Step(0.35);
    EXPECT_FALSE(manager.AddShow);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(AdManagerTest, ADisplayFailureEndsTheFullScreenAdAndShowsTheBanner) {
    Started();
    const char* kinds[][2] = {{"OnRvDisplayFailedCallback", AdPluginDouble::MaxRewarded},
                              {"OnInterstitialDisplayFailedCallback", AdPluginDouble::MaxInter}};
    for (auto& k : kinds) {
        // Set by hand, as no ad was requested; the banner count is taken anew each round because
        // the first failure already adds one.
        manager.AddShow = true;
        auto banners = ads.Count("showBanner");
        ads.Send({{"type", k[0]}, {"ad_id", k[1]}, {"error", "x"}});
        EXPECT_FALSE(manager.AddShow) << k[0];
        EXPECT_EQ(ads.Count("showBanner"), banners + 1) << k[0];
    }
}

TEST_F(AdManagerTest, AppOpenShowAndDismissDriveTheFlag) {
    Started();
    BrynManager::GoogleOpenAdShowCallBack.Raise("x");
    EXPECT_TRUE(manager.AddShow);
    EXPECT_EQ(Events("Ad_open_showing").size(), 1u);
    auto banners = ads.Count("showBanner");
    BrynManager::GoogleOpenAdDismissCallBack.Raise("x");
    EXPECT_FALSE(manager.AddShow);
    // The flag drops at once, but the banner is checked after 0.6 seconds to allow for its delay.
    Step(0.6);
    EXPECT_EQ(ads.Count("showBanner"), banners + 1);
}

TEST_F(AdManagerTest, TrackingStatesReleaseTheStartOnlyWhenAnswered) {
    manager.AddIDFACallBackListener();
    int released = 0;
    engine::EventBus::Global().Subscribe<GEvent_IDFA_End>([&](const GEvent_IDFA_End&) { ++released; });
    struct Case {
        const char* state;
        // Running total, not per state: [false] brings it to 1 and [true] to 2, so a refusal
        // releases the start just as consent does.
        int released;
    } cases[] = {{"[\"step1\"]", 0}, {"[\"show\"]", 0}, {"odd", 0}, {"[false]", 1}, {"[true]", 2}};
    for (auto c : cases) {
        BrynManager::IdfaTrackStateCallBack.Raise(c.state);
        EXPECT_EQ(released, c.released) << c.state;
    }
    EXPECT_TRUE(logs.Any("idfa state default :odd"));
}
