// The unit handler driven by scripted plugin events.
#include "AdsFixture.h"

// The plugin is a double: tests script its answers through ads.Calls(), feed its events with
// ads.Send, and read what the handler asked of it back with ads.Count and LastArgs. The handler is
// a singleton and its callback lists are static, so a test that adds a callback capturing its own
// locals clears that list before it ends.
class HandlerTest : public AdsTest {
protected:
    QyAdHandler& handler = QyAdHandler::Instance();
    // Sets one remote switch; a read of another key goes on to Switches. The lambda keeps the
    // pointer and not the text, so key must outlive the calls, as a literal does.
    void Rc(const char* key, bool on) {
        ads.Calls().OnCall("getRcBool", [this, key, on](const platform::JavaArgs& a) -> platform::JavaValue {
            if (platform::JavaString(a[0]) == key) return on;
            return Switches(a);
        });
    }
    // Leaves every switch on that Rc does not name, so turning the banner off keeps the other
    // formats enabled.
    std::function<platform::JavaValue(const platform::JavaArgs&)> Switches = [](const platform::JavaArgs&) {
        return platform::JavaValue(true);
    };
    void RvReady(bool ready) { ads.Calls().Answer("isRvReady", ready); }
};

TEST_F(HandlerTest, BannerFirstThenTheOthersOnItsFirstResult) {
    ads.Initialise();
    EXPECT_EQ(ads.Count("loadBanner"), 1u);
    EXPECT_EQ(ads.Count("loadRv"), 0u);
    EXPECT_EQ(handler.GetStatusBydId(AdPluginDouble::MaxBanner), LoadAdStatus::Loading);
    // A failed load is a result too: it releases the rewarded and interstitial loads that were
    // held back behind the banner.
    ads.Send(
        {{"type", "OnBannerLoadFailedCallback"}, {"ad_id", AdPluginDouble::MaxBanner}, {"error", nullptr}});
    EXPECT_EQ(ads.Count("loadRv"), 1u);
    EXPECT_EQ(ads.Count("loadInterstitial"), 1u);
    EXPECT_EQ(handler.GetStatusBydId(AdPluginDouble::MaxBanner), LoadAdStatus::Failed);
    ads.Send("OnBannerLoadedCallback", AdPluginDouble::MaxBanner);
    EXPECT_EQ(ads.Count("loadRv"), 1u);  // only the first result
    // The other mediation's units are destroyed at initialisation.
    EXPECT_EQ(LastArgs("destroyBanner"), Args{S(AdPluginDouble::AdmobBanner)});
    EXPECT_EQ(LastArgs("destroyRv"), Args{S(AdPluginDouble::AdmobRewarded)});
}

// With no banner there is no first result to wait for, so the other two formats must load during
// initialisation itself.
TEST_F(HandlerTest, BannerOffLoadsTheOthersAtOnce) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    EXPECT_EQ(ads.Count("loadBanner"), 0u);
    EXPECT_EQ(ads.Count("loadRv"), 1u);
    EXPECT_EQ(ads.Count("loadInterstitial"), 1u);
}

TEST_F(HandlerTest, AllFormatsOffNeverInitialisesAndRefusesEverything) {
    ads.Calls().Answer("getRcBool", false);
    // Logging is switched on for the count of refusals below. The flag is static, so it is put
    // back at the end to keep it from leaking into later tests.
    QyLogger::LogEnabled = true;
    handler.InitSDK();
    EXPECT_EQ(ads.Count("initializeSdkWithMediation"), 0u);
    handler.TriggerAd(AdType::RewardedVideo::MainRewarded);
    handler.ShowAd(AdType::Interstitial::Default);
    EXPECT_FALSE(handler.IsAdLoaded(AdType::RewardedVideo::MainRewarded));
    // The trigger, the show and the loaded check leave exactly two such lines between them.
    EXPECT_EQ(logs.With(QyAdHandler::NotInitialized).size(), 2u);
    EXPECT_EQ(ads.Count("loadRv") + ads.Count("showInterstitial"), 0u);
    QyLogger::LogEnabled = false;
}

// The configured number reaches the plugin unchanged as the only argument.
TEST_F(HandlerTest, MediationFromRemoteConfig) {
    ads.Calls().Answer("getRcInt", 1);
    handler.InitSDK();
    EXPECT_EQ(LastArgs("initializeSdkWithMediation"), Args{1});
}

// The single rewarded load comes from initialisation; both triggers find the unit already Loading
// and add none. A banner trigger is likewise ignored while its switch is off.
TEST_F(HandlerTest, TriggerWhileLoadingChangesNothing) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    handler.TriggerAd(AdType::RewardedVideo::MainRewarded);
    handler.TriggerAd(AdType::RewardedVideo::MainRewarded);
    EXPECT_EQ(ads.Count("loadRv"), 1u);
    handler.TriggerAd(AdType::Banner::Default);
    EXPECT_EQ(ads.Count("loadBanner"), 0u);
}

// One interstitial through its whole cycle. The load count is 1 from initialisation, stays 1 when
// the opened event arrives during Showing, and becomes 2 only on close.
TEST_F(HandlerTest, ReloadAfterCloseAndOpenWhileShowingIsRefused) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    const char* id = AdPluginDouble::MaxInter;
    ads.Send("OnInterstitialLoadedCallback", id);
    ads.Calls().Answer("isInterstitialReady", true);
    handler.ShowAd(AdType::Interstitial::Default, std::string("GameComplete"));
    // ShowAd sets Showing itself, before the plugin has sent an opened or displayed event.
    EXPECT_EQ(handler.GetStatusBydId(id), LoadAdStatus::Showing);
    EXPECT_EQ(LastArgs("showInterstitial"), (Args{S(id), S("GameComplete")}));
    ads.Send("OnInterstitialOpenedCallback", id);
    EXPECT_EQ(ads.Count("loadInterstitial"), 1u);  // Showing: refused
    ads.Send("OnInterstitialDisplayedCallback", id);
    ads.Send("OnInterstitialClosedCallback", id);
    EXPECT_EQ(ads.Count("loadInterstitial"), 2u);
    // The reload carries no placement: "GameComplete" belonged to the show that has ended.
    EXPECT_EQ(LastArgs("loadInterstitial"), (Args{S(id), Null()}));
    EXPECT_EQ(handler.GetStatusBydId(id), LoadAdStatus::Loading);
}

TEST_F(HandlerTest, AnInterstitialDisplayFailureLetsTheUnitLoadAgain) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    const char* id = AdPluginDouble::MaxInter;
    ads.Send("OnInterstitialLoadedCallback", id);
    ads.Calls().Answer("isInterstitialReady", true);
    handler.ShowAd(AdType::Interstitial::Default);
    ads.Send({{"type", "OnInterstitialDisplayFailedCallback"}, {"ad_id", id}, {"error", "gone"}});
    // Failed also shows that the failure did not start a reload of its own, which would have left
    // the unit Loading.
    EXPECT_EQ(handler.GetStatusBydId(id), LoadAdStatus::Failed);
    // The plugin no longer has an ad ready, so the trigger asks for a fresh load: one from
    // initialisation plus this one makes 2.
    ads.Calls().Answer("isInterstitialReady", false);
    handler.TriggerAd(AdType::Interstitial::Default);
    EXPECT_EQ(ads.Count("loadInterstitial"), 2u);
}

// Both rounds use the same unit. The callback is called even when no reward was earned, with
// false, and in both rounds it must run before the close subscribers.
TEST_F(HandlerTest, TheRewardCallbackComesBeforeTheCloseEvent) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    const char* id = AdPluginDouble::MaxRewarded;
    std::vector<std::string> order;
    QyAdHandler::RewardedVideoCloseCallBack.Add([&](const std::string&) { order.push_back("close"); });
    struct Case {
        bool rewarded;
    } cases[] = {{true}, {false}};
    for (auto c : cases) {
        order.clear();
        // In the second round the unit is still Loading from the reload after the first close, and
        // no loaded event is sent. The show goes ahead on the plugin's ready answer.
        RvReady(true);
        handler.ShowAd(AdType::RewardedVideo::MainRewarded, std::string("Hint"),
                       [&](bool earned) { order.push_back(earned ? "earned" : "not earned"); });
        ads.Send("OnRvDisplayedCallback", id);
        if (c.rewarded)
            ads.Send({{"type", "OnRvRewardedCallback"},
                      {"ad_id", id},
                      {"reward_label", "x"},
                      {"reward_amount", 1}});
        // The ad is used up before the close event, so the handler finds nothing ready and the
        // unit ends up Loading again.
        RvReady(false);
        ads.Send("OnRvClosedCallback", id);
        // Stops here on a wrong count, since the next lines index both entries.
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order[0], c.rewarded ? "earned" : "not earned");
        EXPECT_EQ(order[1], "close");
        EXPECT_EQ(handler.GetStatusBydId(id), LoadAdStatus::Loading);  // reloaded
    }
    QyAdHandler::RewardedVideoCloseCallBack.Clear();
}

// After a display failure the callback gets neither true nor false, so a caller must not wait for
// it to learn that the show failed.
TEST_F(HandlerTest, ARewardedDisplayFailureKeepsTheCallbackUncalled) {
    Rc("adsdk_enable_banner", false);
    ads.Initialise();
    const char* id = AdPluginDouble::MaxRewarded;
    RvReady(true);
    int calls = 0;
    handler.ShowAd(AdType::RewardedVideo::MainRewarded, std::nullopt, [&](bool) { ++calls; });
    ads.Send({{"type", "OnRvDisplayFailedCallback"}, {"ad_id", id}, {"error", nullptr}});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(handler.GetStatusBydId(id), LoadAdStatus::Failed);
}

// The handler is initialised twice, directly and through Initialise. A doubled event subscription
// would count the one loaded event as 2, and a repeated start would load the unit twice. The
// consent manager is held to the same rule.
TEST_F(HandlerTest, TwoInitSdkSubscribeOnce) {
    Rc("adsdk_enable_banner", false);
    handler.InitSDK();
    ads.Initialise();
    int loaded = 0;
    QyAdHandler::RewardedVideoLoadedSuccessCallBack.Add([&](const std::string&) { ++loaded; });
    ads.Send("OnRvLoadedCallback", AdPluginDouble::MaxRewarded);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ads.Count("loadRv"), 1u);
    handler.InitConsentManager(GdprTool::GoogleUmp, "p");
    handler.InitConsentManager(GdprTool::GoogleUmp, "p");
    int results = 0;
    QyAdHandler::ConsentCheckResultCallback.Add([&](bool) { ++results; });
    ads.Send({{"type", "OnConsentCheckResult"}, {"isSubjectToGDPR", true}});
    EXPECT_EQ(results, 1);
    QyAdHandler::RewardedVideoLoadedSuccessCallBack.Clear();
    QyAdHandler::ConsentCheckResultCallback.Clear();
}

TEST_F(HandlerTest, UnknownIdsReadIdleAndBannerShowsWhateverItsState) {
    EXPECT_EQ(handler.GetStatusBydId("nope"), LoadAdStatus::Idle);
    EXPECT_EQ(handler.GetStatusBydId(""), LoadAdStatus::Idle);
    ads.Initialise();
    // The banner is still Loading here, as no result was sent, yet the show call reaches the
    // plugin.
    handler.ShowAd(AdType::Banner::Default);
    EXPECT_EQ(LastArgs("showBanner"), (Args{S(AdPluginDouble::MaxBanner), Null()}));
    handler.HideAd(AdType::Banner::Default);
    EXPECT_EQ(ads.Count("hideBanner"), 1u);
    handler.ReportShowAdLimitedByClient(AdType::Interstitial::Default, "L", std::string("P"));
    // The plugin takes the last two arguments in the opposite order to the handler: "L", "P" goes
    // in and "P", "L" comes out.
    EXPECT_EQ(LastArgs("reportShowAdLimitedByClient"), (Args{S(AdPluginDouble::MaxInter), S("P"), S("L")}));
}
