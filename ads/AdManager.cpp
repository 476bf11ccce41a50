/*
 * Decides when ads load, show and hide, and turns plugin callbacks into game events, analytics and
 * state. InitSDK subscribes the handlers, while the plugin itself starts in RunStartSequence,
 * reached once from a successful remote config fetch or from the five-second fallback. Full-screen
 * ads raise AddShow, and their close, dismiss or failure callbacks lower it again and mostly bring
 * the banner back through ShowBanner. Subscriptions leave an undo step in _unsubscribe, which the
 * destructor runs.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AdConfig.h"
#include "ads/AdUtils.h"
#include "ads/AnalyticService.h"
#include "ads/FirebaseService.h"
#include "ads/GAnalyticKey.h"
#include "ads/QyAdHandler.h"
#include "ads/QyAdSdk.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/MonoService.h"
#include "core/ReceiverEvents.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "core/TestManager.h"
#include "core/Util.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "online/NetInfoService.h"
#include "puzzle/GameManager.h"
#include "ui/framework/Tarvik.h"

namespace {
// The build switches are read at every call: the test panel flips them while the game runs.
bool AdsOn() {
    // Without a test manager ads are on.
    auto* test = TestManager::Instance();
    return test ? test->ShowAd : true;
}
bool AutoSkip() {
    auto* test = TestManager::Instance();
    return test && test->AutoSkipAd;
}
// Without a test manager the build's own setting decides.
bool Production() {
    auto* test = TestManager::Instance();
    return test ? test->Product : QUILBEX_PRODUCT;
}

// An empty event name means there is nothing to log.
void Log(const std::string& event) {
    if (!event.empty()) AnalyticService::Instance().LogEvent(event);
}

// A delayed step that finds the manager gone (tests reset it) does nothing.
void Later(float seconds, std::function<void(AdManager&)> step) {
    // The manager is looked up when the delay ends, not captured now, so the step never holds a
    // stale pointer.
    Util::Delay(seconds, [step = std::move(step)] {
        if (AdManager::Exists()) step(AdManager::Instance());
    });
}
}  // namespace

// Several handlers capture this and sit in events that outlive the manager; left subscribed, they
// would call into a destroyed object.
AdManager::~AdManager() {
    for (auto& undo : _unsubscribe) undo();
}

void AdManager::AddIDFACallBackListener() {
    BrynLog::Log(this, "IDFA :", "InTrack");
    // A second subscription would handle each state twice.
    if (_idfaListening) return;
    _idfaListening = true;
    auto id = BrynManagerEvents::IdfaTrackStateCallBack.Add([](const std::string& state) {
        if (AdManager::Exists()) AdManager::Instance().IdfaTrackStateCallBack(state);
    });
    _unsubscribe.push_back([id] { BrynManagerEvents::IdfaTrackStateCallBack.Remove(id); });
}

void AdManager::AddFirebaseRemoteConfigFetchCallBack() {
    // With ads off the flag stays unset, so a later call can still subscribe once ads are on.
    if (!AdsOn() || _fetchListening) return;
    _fetchListening = true;
    auto& bus = engine::EventBus::Global();
    auto ok = bus.Subscribe<GEvent_Firebase_FetchSuccess>([](const GEvent_Firebase_FetchSuccess&) {
        if (AdManager::Exists()) AdManager::Instance().OnFirebaseFetchSuccess();
    });
    auto failed = bus.Subscribe<GEvent_Firebase_FetchFailed>([](const GEvent_Firebase_FetchFailed&) {
        if (AdManager::Exists()) AdManager::Instance().OnFirebaseFetchFailed();
    });
    _unsubscribe.push_back([ok, failed] {
        engine::EventBus::Global().Unsubscribe(ok);
        engine::EventBus::Global().Unsubscribe(failed);
    });
}

// Call this before the start-up sequence can run: _isInitSuccess is set by a handler added here,
// and an earlier init callback would be missed.
void AdManager::InitSDK() {
    if (!AdsOn() || _handlersSubscribed) return;
    _handlersSubscribed = true;
    using H = QyAdHandler;
    // The undo step keeps a reference to the event, so the event must outlive the manager.
    auto add = [this](auto& event, auto handler) {
        auto id = event.Add(std::move(handler));
        _unsubscribe.push_back([&event, id] { event.Remove(id); });
    };
    add(H::OnSdkInitSuccessCallBack, [this] { _isInitSuccess = true; });
    add(H::BannerLoadedSuccessCallBack, [this](const std::string&) { ShowBanner(); });
    // A failed load also goes through ShowBanner, so the panel check there is applied again and
    // the handler is asked once more to show the banner.
    add(H::BannerLoadedFailedCallBack, [this](const std::string&, const AdErrorText&) { ShowBanner(); });
    add(H::InterstitialShownCallBack,
        [](const std::string&) { Log(GAnalyticKey::Ad_total_interstitial_show); });
    add(H::InterstitialClosedCallBack, [](const std::string& id) {
        // Listeners run before AddShow is cleared, so during InterstitialCloseCallBack the flag
        // still reads true.
        Later(0.3f, [id](AdManager& ads) {
            InterstitialCloseCallBack.Raise(id);
            ads.AddShow = false;
            ads.ShowBanner();
        });
    });
    // A display failure ends the full-screen ad as a close would, or the app-open gate stays shut.
    add(H::InterstitialPlayFailedCallBack, [this](const std::string&, const AdErrorText&) {
        AddShow = false;
        ShowBanner();
    });
    add(H::RewardedVideoPlayFailedCallBack, [this](const std::string&, const AdErrorText&) {
        AddShow = false;
        ShowBanner();
    });
    add(H::RewardedVideoLoadedSuccessCallBack,
        [](const std::string&) { engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Video_Loaded{}); });
    // A failed load sends the same event as a successful one. Listeners must ask
    // RewardedVideoLoaded to learn which it was.
    add(H::RewardedVideoLoadedFailedCallBack, [](const std::string&, const AdErrorText&) {
        engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Video_Loaded{});
    });
    add(H::RewardedVideoPlaySuccessCallBack,
        [](const std::string&) { Log(GAnalyticKey::Ad_rewarded_video_showing); });
    // This static event carries no placement and is separate from the onReward callback that
    // ShowRewardVideo hands to the handler.
    add(H::RewardedVideoGetRewardCallBack,
        [](const std::string&, const std::string&, std::int32_t) { RewardedGottenCallBack.Raise(true); });
    // The click callback does not say which offer was open, so the type stored by the latest
    // ShowRewardVideo is used.
    add(H::RewardedVideoClickCallBack, [this](const std::string&) {
        Log(GAnalyticKey::RewardedLog(_rewardedVideoType, AdStatus::ClickAd));
    });
    add(H::RewardedVideoCloseCallBack, [](const std::string& id) {
        Log(GAnalyticKey::Ad_rewarded_video_end);
        // Telling the listeners and clearing the flag are two delayed steps, and each checks anew
        // that the manager exists.
        Later(0.3f, [id](AdManager&) { RewardedCloseCallBack.Raise(id); });
        Later(0.3f, [](AdManager& ads) { ads.AddShow = false; });
    });
    add(H::ConsentCheckResultCallback, [this](bool subject) {
        if (subject) ShouldShowConsentDialog(false);
    });
    // App-open ads go through the receiver, not the ad unit handler, so AddShow is raised when the
    // ad reports itself shown and not in ShowOpenAd.
    add(BrynManagerEvents::GoogleOpenAdShowCallBack, [this](const std::string&) {
        AddShow = true;
        Log(GAnalyticKey::Ad_open_showing);
    });
    add(BrynManagerEvents::GoogleOpenAdDismissCallBack, [this](const std::string&) {
        // The flag falls at once, while the banner waits another half second.
        AddShow = false;
        Later(0.5f, [](AdManager& ads) { ads.ShowBanner(); });
    });
}

void AdManager::StartSdkManually() {
    if (!AdsOn()) return;
    Later(5, [](AdManager& ads) {
        // Read when the five seconds are over, so a fetch that succeeds in the meantime cancels
        // the fallback.
        bool fetched = FirebaseService::Instance().IsFetchRemoteSuccess;
        BrynLog::Log(&ads, "TestCase", "manually start qysdk,now init state :{0},now fbfetch state:{1}",
                     ads._isInitSuccess, fetched);
        if (!fetched)
            ads.OnFirebaseFetchSuccess();
        else
            BrynLog::Log(&ads, "TestCase", "manually start qysdk,now init state:{0},now fbfetch state:{1}",
                         ads._isInitSuccess, fetched);
    });
}

// Reached from the fetch event and from the fallback timer. If the timer starts the ad side at 5
// seconds and the fetch succeeds at 8, the second call just reads the rate levels again.
void AdManager::OnFirebaseFetchSuccess() {
    // One start-up per run; a fetch that succeeds after the fallback only brings the rate levels up to date.
    if (_sequenceRun) {
        RefreshRateLevels();
        return;
    }
    // Set before the sequence runs, so a nested call cannot start it twice.
    _sequenceRun = true;
    RunStartSequence();
}

// Starts the consent flow without marking the sequence as run, so the fallback or a later
// successful fetch can still do the full start-up.
void AdManager::OnFirebaseFetchFailed() {
    QyAdHandler::Instance().InitConsentManager(GdprTool::GoogleUmp, GameConfig::URL_Privacy);
}

QyAdjustTokens AdManager::GetAdjustTokens() {
    auto token = [](const char* event) {
        const auto* row = TemplateService::Instance().GetAdanalyticTemplate().Find(event);
        // A missing table row becomes an empty token, which is left to the builder to judge.
        return row ? row->AndroidWord : std::string();
    };
    return QyAdjustTokens::Builder()
        .TokenOfTop10(token(QyAdEvents::EventTop10))
        .TokenOfTop20(token(QyAdEvents::EventTop20))
        .TokenOfTop30(token(QyAdEvents::EventTop30))
        .TokenOfTop40(token(QyAdEvents::EventTop40))
        .TokenOfTop50(token(QyAdEvents::EventTop50))
        .TokenOfTop60(token(QyAdEvents::EventTop60))
        .TokenOfTotalAdsRevenueM(token(QyAdEvents::EventTotalAdsRevenueM))
        .TokenOfTotalAdsRevenueN(token(QyAdEvents::EventTotalAdsRevenueN))
        .TokenOfAdImpressionRevenue(token(QyAdEvents::EventADImpressionRevenue))
        .TokenOfTotalAdsRevenue001(token(QyAdEvents::EventTotalAdsRevenue))
        .Build();
}

// Guarded by _sequenceRun in the caller, so it must not be called directly. On the fallback path
// it runs although no fetch has succeeded, and remote values read here are then whatever
// FirebaseService gives without one.
void AdManager::RunStartSequence() {
    QyAdSdk::OnRemoteConfigFetchCompleted();
    QyAdHandler::Instance().InitSDK();
    QyAdSdk::EnableDebug(!Production());
    // A missing token loses only the revenue events, not the rest of the start-up.
    try {
        QyAdSdk::SetAdjustTokens(GetAdjustTokens());
    } catch (const std::invalid_argument& e) {
        BrynLog::StaticLogError("AdManager", "{0}", e.what());
    }
    QyAdHandler::Instance().InitConsentManager(GdprTool::GoogleUmp, GameConfig::URL_Privacy);
    QyAdSdk::SetDayCountSinceInstall(StatusUtil::LaunchDay());
    // A registration answers on a pool thread; the plugin is called on the main thread only.
    NetInfoService::Instance().GetLocalAccountToken([](const std::string& token) {
        auto id = UserIdOfToken(token);
        // A token without a user part leaves the plugin's user id unset.
        if (id.empty()) return;
        auto& world = engine::World::Current();
        if (world.IsMainThread())
            QyAdSdk::SetUserId(id);
        else
            world.Post([id] { QyAdSdk::SetUserId(id); });
    });
    SetThinkingAnalyticsProperties();
    RefreshRateLevels();
}

void AdManager::SetThinkingAnalyticsProperties() {
    // The properties come from the persisted state; the analytics side owns their names.
    AnalyticService::Instance().SetThinkingAnalyticsProperties();
}

// Replaces the whole list. An empty remote text gives a list holding the single level 0, not an
// empty list.
void AdManager::RefreshRateLevels() {
    GameConfig::RateShowLevelIndexList =
        ParseRateLevels(FirebaseService::Instance().GetStringRemoteConfig("rate_pop_level_show"));
}

// Keeps the order of first appearance: "5,5,x,7" gives 5, 0, 7, because the second 5 is a repeat
// and "x" counts as 0.
std::vector<std::int32_t> AdManager::ParseRateLevels(const std::string& text) {
    std::vector<std::int32_t> levels;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(',', start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        std::int32_t value = 0;
        try {
            std::size_t used = 0;
            long long v = std::stoll(piece, &used);
            // The whole piece must be used and fit 32 bits: "12a" stops after two of three
            // characters and 3000000000 is too large, so both give 0.
            if (used == piece.size() && v >= INT32_MIN && v <= INT32_MAX)
                value = static_cast<std::int32_t>(v);
        } catch (const std::exception&) {
            value = 0;
        }
        if (std::find(levels.begin(), levels.end(), value) == levels.end()) levels.push_back(value);
        if (at == std::string::npos) return levels;
        // After a trailing comma start equals the text's length, which substr accepts; the empty
        // last piece counts as 0, so "3," gives 3, 0.
        start = at + 1;
    }
}

// "42_abc" gives "42", while "abc" and "_abc" both give an empty id, which RunStartSequence skips.
std::string AdManager::UserIdOfToken(const std::string& token) {
    auto at = token.find('_');
    return at == std::string::npos ? std::string() : token.substr(0, at);
}

void AdManager::LoadAllAds() {
    LoadRewardVideo();
    LoadInterstitial();
    LoadBanner();
    LoadOpenAd();
}

void AdManager::LoadRewardVideo() {
    if (AdsOn()) QyAdHandler::Instance().TriggerAd(AdType::RewardedVideo::MainRewarded);
}
void AdManager::LoadInterstitial() {
    if (AdsOn()) QyAdHandler::Instance().TriggerAd(AdType::Interstitial::Default);
}
void AdManager::LoadBanner() {
    QyAdHandler::Instance().TriggerAd(AdType::Banner::Default);
}
void AdManager::LoadOpenAd() {
    if (!AdsOn()) return;
    // Logged before the receiver is looked up, so it counts requests even when no receiver takes
    // them.
    Log(GAnalyticKey::Ad_open_request);
    if (auto* bryn = BrynManagerEvents::Receiver()) bryn->openAdRequest();
}

// Several ad callbacks end here, so this check is what keeps a late callback from putting the
// banner over those panels. Nothing here retries: whoever closes such a panel has to call again.
void AdManager::ShowBanner() {
    if (!AdsOn()) return;
    // The start panel and the consent popups keep the banner hidden.
    if (Tarvik::GetPanel("PanelPreload") || Tarvik::GetPanel("PanelPopGDPR") ||
        Tarvik::GetPanel("PanelPopPersonalize")) {
        HideBanner();
        return;
    }
    QyAdHandler::Instance().ShowAd(AdType::Banner::Default);
}

void AdManager::HideBanner() {
    if (AdsOn()) QyAdHandler::Instance().HideAd(AdType::Banner::Default);
}

// Passes the level gate if isLimite is set, then needs a loaded ad and a run-down interval timer.
// A refusal past the AdsOn check is reported to the handler with its reason and placement.
void AdManager::ShowInterstitial(InterstitialType type, bool isLimite) {
    if (!AdsOn()) return;
    if (AutoSkip()) AdUtils::BackToGame(1000);
    auto& handler = QyAdHandler::Instance();
    std::string placement = Name(type);
    // With a remote value of 5, a player with 4 finished games is turned away and one with 5
    // passes.
    if (isLimite && StatusUtil::FinishGameCount() <
                        FirebaseService::Instance().GetIntRemoteConfig("interstitial_ad_scene")) {
        if (StatusUtil::FinishGameCount() <=
            FirebaseService::Instance().GetIntRemoteConfig("interstitial_ad_scene"))
            handler.ReportShowAdLimitedByClient(AdType::Interstitial::Default, NotReachTargetLevel,
                                                placement);
        return;
    }
    if (handler.IsAdLoaded(AdType::Interstitial::Default) && MonoService::InterstitialIntervalTimer <= 0) {
        AddShow = true;
        // Saved before the ad is shown, so progress is stored before another screen covers the
        // game.
        GameManager::Instance().SaveGame();
        // ShowRewardVideo calls this too, so a rewarded video also affects the timer tested above.
        MonoService::InterstitialTimerStart();
        BrynLog::Log(this, "Ad timer", "in show");
        handler.ShowAd(AdType::Interstitial::Default, placement);
        return;
    }
    // This one reason covers both an ad that is not loaded and an interval timer still running.
    handler.ReportShowAdLimitedByClient(AdType::Interstitial::Default, QyAdShowLimitation::ADNotReady,
                                        placement);
}

bool AdManager::InterstitialLoaded() {
    return AdsOn() && QyAdHandler::Instance().IsAdLoaded(AdType::Interstitial::Default);
}

// onReward is dropped uncalled when ads are off, the SDK is not initialized or no video is loaded,
// so a caller must not wait for it. The type is stored first because the click handler reads it
// later.
void AdManager::ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward) {
    _rewardedVideoType = type;
    if (!AdsOn()) return;
    if (AutoSkip()) AdUtils::BackToGame(1000);
    std::string placement = Name(type);
    if (!QyAdSdk::IsSdkInitialized()) {
        // Before the SDK is ready, the attempt is tracked under the usual show event, with the
        // reason added as a parameter.
        ParamMap p;
        p.Add("Limitation", ParamValue(std::string("AdSDK Not Initialized")));
        p.Add("AdFormat", ParamValue(std::string("Rewarded")));
        p.Add("Placement", ParamValue(placement));
        QyAdSdk::TrackEvent(GAnalyticKey::Ad_rewarded_video_show, &p);
        return;
    }
    // Logged before the load check, so it counts attempts and not videos shown.
    Log(GAnalyticKey::Ad_rewarded_video_show);
    if (!RewardedVideoLoaded()) {
        QyAdHandler::Instance().ReportShowAdLimitedByClient(AdType::RewardedVideo::MainRewarded,
                                                            QyAdShowLimitation::ADNotReady, placement);
        return;
    }
    // Stays true until the close or play-failed handler from InitSDK clears it.
    AddShow = true;
    GameManager::Instance().SaveGame();
    MonoService::InterstitialTimerStart();
    BrynLog::Log(this, "Ad timer", "rv show");
    QyAdHandler::Instance().ShowAd(AdType::RewardedVideo::MainRewarded, placement,
                                   [onReward = std::move(onReward)](bool earned) {
                                       // Sent whether or not the reward was earned, and before the
                                       // caller's own callback runs.
                                       engine::EventBus::Global().Send(GEvent_Ad_Rewarded_Check{});
                                       if (onReward) onReward(earned);
                                   });
}

bool AdManager::RewardedVideoLoaded() {
    return AdsOn() && QyAdHandler::Instance().IsAdLoaded(AdType::RewardedVideo::MainRewarded);
}

double AdManager::GetLtAdValue() {
    return AdsOn() ? QyAdSdk::GetLtAdValue() : 0;
}

void AdManager::SetHasUserConsent(bool consent) {
    QyAdSdk::SetHasUserConsent(consent);
}

bool AdManager::IsSubjectToGdpr() {
    BrynLog::Log(this, "", "GDPR :{0}", QyAdSdk::IsSubjectToGdpr());
    return QyAdSdk::IsSubjectToGdpr();
}

// This asks the SDK to show the dialog and passes its answer on; it is more than a query.
bool AdManager::ShouldShowConsentDialog(bool force) {
    return QyAdSdk::ShowConsentDialog(force);
}

void AdManager::CheckGDPR() {
    if (IsSubjectToGdpr()) ShouldShowConsentDialog(false);
}

void AdManager::ShowMediationDebugger() {
    QyAdSdk::ShowMediationDebugger();
}

void AdManager::RequestBanner() {
    if (AdsOn()) QyAdHandler::Instance().TriggerAd(AdType::Banner::Default);
}
bool AdManager::BannerLoaded() {
    return AdsOn() && QyAdHandler::Instance().IsAdLoaded(AdType::Banner::Default);
}
void AdManager::LoadMrec() {
    QyAdHandler::Instance().TriggerAd(AdType::MRec::Default);
}
void AdManager::RequestMrec() {
    if (AdsOn()) QyAdHandler::Instance().TriggerAd(AdType::MRec::Default);
}
bool AdManager::MrecLoaded() {
    return AdsOn() && QyAdHandler::Instance().IsAdLoaded(AdType::MRec::Default);
}
void AdManager::ShowMrec() {
    // The MRec starts with the third finished game.
    if (!AdsOn() || StatusUtil::FinishGameCount() <= 2) return;
    // The flag follows the load state, but the banner is hidden and the show request made either
    // way.
    if (MrecLoaded()) MrecShowing = true;
    HideBanner();
    QyAdHandler::Instance().ShowAd(AdType::MRec::Default);
}
// The banner hidden by ShowMrec does not come back here; that takes a call to ShowBanner.
void AdManager::HideMrec() {
    if (!AdsOn()) return;
    MrecShowing = false;
    QyAdHandler::Instance().HideAd(AdType::MRec::Default);
}
bool AdManager::OpenInterstitialLoaded() {
    return AdsOn() && QyAdHandler::Instance().IsAdLoaded(AdType::Interstitial::Open);
}
void AdManager::ShowOpenAd() {
    if (!AdsOn()) return;
    HideBanner();
    Log(GAnalyticKey::Ad_open_show);
    if (auto* bryn = BrynManagerEvents::Receiver()) bryn->openAdShow();
}
bool AdManager::IsOpenAdLoaded() {
    auto* bryn = BrynManagerEvents::Receiver();
    return AdsOn() && bryn && bryn->openAdIsReady();
}

void AdManager::IdfaTrackStateCallBack(const std::string& state) {
    BrynLog::StaticLog("AdManager", "IDFA state {0}", state);
    // Granted and refused both end the tracking prompt, so the event carries no answer. The three
    // named steps need no action, and other states are logged as default.
    if (state == "[true]" || state == "[false]") {
        BrynLog::Log(this, "TestCase", "idfa state :{0}", state);
        engine::EventBus::Global().Send(GEvent_IDFA_End{});
    } else if (state != "[\"show\"]" && state != "[\"step1\"]" && state != "[\"step2\"]") {
        BrynLog::Log(this, "TestCase", "idfa state default :{0}", state);
    }
}
