/*
 * Runs the life of the ad units on top of the plugin bridge: start-up, loading, showing and
 * reloading. Requests go out through QySdkAndroid, and answers come back as QySdkCallbacks events,
 * which update a load state per unit id and are then raised again for the app. That state decides
 * whether a unit may be requested, so it is set before each load or full-screen show. InitSDK must
 * come first, and most calls by ad type are refused until the plugin reports that it has started.
 * The banner goes first, and its result, good or bad, releases the loading of the other formats.
 */
#include "ads/QyAdHandler.h"

#include "ads/QyAdSdk.h"
#include "ads/QyLogger.h"

namespace {
// Gives null both for a unit of another kind and for a null unit, because dynamic_cast of a null
// pointer is null. Methods such as HideAd rely on this and look up a unit without testing it.
template <class T>
const T* As(const std::shared_ptr<const AdData>& unit) {
    return dynamic_cast<const T*>(unit.get());
}

// A null error pointer means the event carries no error; a present but empty one is written as
// "null". For unit u1 that gives "OnRvAdLoadFailed adId:u1 error:null".
void LogEvent(const char* event, const std::string& id, const AdErrorText* error = nullptr) {
    std::string line = std::string(event) + " adId:" + id;
    if (error) line += " error:" + error->value_or("null");
    QyLogger::D(line);
}
}  // namespace

QyAdHandler::~QyAdHandler() {
    // Many of the handlers capture this, so they have to be removed before the object goes away,
    // or a later plugin event would call into freed memory.
    for (auto& undo : _unsubscribe) undo();
}

// Adds the handler and keeps a matching removal for the destructor. The removal refers to the
// event itself, so the event must outlive this object.
template <class E, class F>
void QyAdHandler::Subscribe(E& event, F&& handler) {
    auto id = event.Add(std::forward<F>(handler));
    _unsubscribe.push_back([&event, id] { event.Remove(id); });
}

// Before InitSDK has read remote config this answers with the builder's defaults, which switch all
// four formats on.
QyEnabledAdFormats QyAdHandler::EnabledAdFormats() const {
    return _enabledAdFormats ? *_enabledAdFormats : QyEnabledAdFormats::Builder().Build();
}

// Looks up without inserting, so asking about an unknown id leaves the map unchanged.
LoadAdStatus QyAdHandler::GetStatusBydId(const std::string& id) const {
    if (id.empty()) return LoadAdStatus::Idle;
    auto it = _loadKeyValues.find(id);
    return it == _loadKeyValues.end() ? LoadAdStatus::Idle : it->second;
}

void QyAdHandler::SetStatusBydId(const std::string& id, LoadAdStatus status) {
    // Creates the entry on first use and overwrites it afterwards; no check is made that the step
    // from the old state makes sense.
    _loadKeyValues[id] = status;
}

// Loading, Success and Showing are the states that hold a request back: an ad is on its way,
// waiting to be shown, or about to appear.
bool QyAdHandler::IsNeedToLoadAd(const std::string& id) const {
    auto s = GetStatusBydId(id);
    return s == LoadAdStatus::Idle || s == LoadAdStatus::Shown || s == LoadAdStatus::Failed;
}

// The argument only decides whether the refusal is logged. Callers that pass null, such as HideAd
// and IsAdLoaded, are turned away silently.
bool QyAdHandler::Refused(const char* what) const {
    if (_isInitSuccess) return false;
    if (what) QyLogger::E(NotInitialized);
    return true;
}

// Reads the format switches, attaches the plugin handlers and only then starts the plugin, so its
// "initialized" event cannot arrive before someone listens. A switch missing from remote config
// counts as on.
void QyAdHandler::InitSDK() {
    _enabledAdFormats =
        QyEnabledAdFormats::Builder()
            .BannerEnabled(QySdkAndroid::GetRcBool(QyRemoteConfigKeys::AdSdkEnableBanner, true))
            .MRecEnabled(QySdkAndroid::GetRcBool(QyRemoteConfigKeys::AdSdkEnableMRec, true))
            .InterEnabled(QySdkAndroid::GetRcBool(QyRemoteConfigKeys::AdSdkEnableInterstitial, true))
            .RewardedEnabled(QySdkAndroid::GetRcBool(QyRemoteConfigKeys::AdSdkEnableRewarded, true))
            .Build();
    // Subscribed once: a second start-up must not handle every plugin event twice.
    SubscribePluginEvents();
    // With no format enabled the plugin is not started, and OnSdkInitialized is not awaited.
    if (!_enabledAdFormats->IsAnyEnabled()) return;
    // On a repeated start this closes the gate again until the plugin answers, so calls that check
    // Refused do nothing in between.
    _isInitSuccess = false;
    auto mediation = Extensions::Rc2Mediation(QySdkAndroid::GetRcInt(QyRemoteConfigKeys::AdSdkMediation, 0));
    QySdkAndroid::InitializeSdk(mediation);
}

// Does not depend on InitSDK and may run before it. The flag keeps the two handlers from being
// added again on later calls, while the plugin call is made each time.
void QyAdHandler::InitConsentManager(GdprTool tool, const std::string& privacyPolicyLink) {
    if (!_consentSubscribed) {
        _consentSubscribed = true;
        Subscribe(QySdkCallbacks::OnConsentCheckResultCallback, [](bool subject) {
            QyLogger::D("OnConsentCheckResult isSubjectToGDPR:" + std::string(subject ? "true" : "false"));
            ConsentCheckResultCallback.Raise(subject);
        });
        Subscribe(QySdkCallbacks::OnConsentDialogDismissCallback, [] {
            QyLogger::D("OnConsentDialogDismiss");
            ConsentDialogDismissCallback.Raise();
        });
    }
    QySdkAndroid::InitConsentManager(tool, privacyPolicyLink);
}

// Most handlers log, update the unit's state and then raise the app's event, in that order, so a
// subscriber that asks about the unit sees the new state.
void QyAdHandler::SubscribePluginEvents() {
    if (_pluginEventsSubscribed) return;
    _pluginEventsSubscribed = true;
    using I = QySdkCallbacks::Interstitial;
    using R = QySdkCallbacks::Rv;
    using B = QySdkCallbacks::Banner;
    using M = QySdkCallbacks::MRec;
    Subscribe(QySdkCallbacks::OnSdkInitializedCallback, [this] { OnSdkInitialized(); });

    Subscribe(I::OnInterstitialAdLoadedCallback, [this](const std::string& id) {
        LogEvent("OnInterstitialAdLoaded", id);
        SetSuccessStatus(id);
        InterstitialLoadedSuccessCallBack.Raise(id);
    });
    Subscribe(I::OnInterstitialAdLoadFailedCallback, [this](const std::string& id, const AdErrorText& error) {
        LogEvent("OnInterstitialAdLoadFailed", id, &error);
        SetFailedStatus(id);
        InterstitialLoadedFailedCallBack.Raise(id, error);
    });
    Subscribe(I::OnInterstitialAdDisplayedCallback, [this](const std::string& id) {
        LogEvent("OnInterstitialAdDisplayed", id);
        SetShownStatus(id);
        InterstitialShownCallBack.Raise(id);
    });
    Subscribe(I::OnInterstitialAdFailedToDisplayCallback,
              [this](const std::string& id, const AdErrorText& error) {
                  LogEvent("OnInterstitialAdFailedToDisplay", id, &error);
                  InterstitialPlayFailedCallBack.Raise(id, error);
                  // Left in Showing the unit would never be loaded again this run.
                  SetFailedStatus(id);
              });
    Subscribe(I::OnInterstitialAdClickedCallback, [](const std::string& id) {
        LogEvent("OnInterstitialAdClicked", id);
        InterstitialClickedCallBack.Raise(id);
    });
    Subscribe(I::OnInterstitialAdOpenedCallback, [this](const std::string& id) {
        LogEvent("OnInterstitialAdOpened", id);
        InterstitialOpenedCallBack.Raise(id);
        // Fetches the next ad while this one is on screen. It passes only if the displayed event
        // has already moved the unit to Shown; from Showing, the load is turned away.
        LoadInterstitial(id);
    });
    Subscribe(I::OnInterstitialAdClosedCallback, [this](const std::string& id) {
        LogEvent("OnInterstitialAdClosed", id);
        // Needed before the reload below: a unit still in Showing would be refused by
        // IsNeedToLoadAd.
        SetIdleStatus(id);
        InterstitialClosedCallBack.Raise(id);
        LoadInterstitial(id);
    });

    Subscribe(R::OnRvAdLoadedCallback, [this](const std::string& id) {
        LogEvent("OnRvAdLoaded", id);
        SetSuccessStatus(id);
        RewardedVideoLoadedSuccessCallBack.Raise(id);
    });
    Subscribe(R::OnRvAdLoadFailedCallback, [this](const std::string& id, const AdErrorText& error) {
        LogEvent("OnRvAdLoadFailed", id, &error);
        SetFailedStatus(id);
        RewardedVideoLoadedFailedCallBack.Raise(id, error);
    });
    Subscribe(R::OnRvAdDisplayedCallback, [this](const std::string& id) {
        LogEvent("OnRvAdDisplayed", id);
        SetShownStatus(id);
        RewardedVideoPlaySuccessCallBack.Raise(id);
    });
    Subscribe(R::OnRvAdFailedToDisplayCallback, [this](const std::string& id, const AdErrorText& error) {
        LogEvent("OnRvAdFailedToDisplay", id, &error);
        RewardedVideoPlayFailedCallBack.Raise(id, error);
        SetFailedStatus(id);
    });
    Subscribe(R::OnRvAdClickedCallback, [](const std::string& id) {
        LogEvent("OnRvAdClicked", id);
        RewardedVideoClickCallBack.Raise(id);
    });
    Subscribe(R::OnRvAdOpenedCallback, [](const std::string& id) {
        LogEvent("OnRvAdOpened", id);
        RewardedVideoOpenedCallBack.Raise(id);
    });
    Subscribe(R::OnRvAdRewardedCallback,
              [this](const std::string& id, const std::string& label, std::int32_t amount) {
                  LogEvent("OnRvAdRewarded", id);
                  // Only noted here. The result callback waits for the close event, so it runs
                  // once with the final answer.
                  _tempRvRewardedGotten = true;
                  RewardedVideoGetRewardCallBack.Raise(id, label, amount);
              });
    Subscribe(R::OnRvAdClosedCallback, [this](const std::string& id) {
        LogEvent("OnRvAdClosed", id);
        // The result callback first: the reward is granted before anyone hears of the close.
        if (auto callback = std::move(_rvRewardedCallBack)) {
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            _rvRewardedCallBack = nullptr;
            // Passes false when the video was closed without a reward event, so the caller learns
            // of both outcomes.
            callback(_tempRvRewardedGotten);
        }
        // Idle first, because LoadRewardedVideo below would turn away a unit still marked as
        // Showing.
        SetIdleStatus(id);
        RewardedVideoCloseCallBack.Raise(id);
        _rvRewardedCallBack = nullptr;
        // Keeps this reward from being counted for the next video.
        _tempRvRewardedGotten = false;
        LoadRewardedVideo(id);
    });

    Subscribe(B::OnBannerLoadedCallback, [this](const std::string& id) {
        LogEvent("OnBannerLoaded", id);
        SetSuccessStatus(id);
        BannerLoadedSuccessCallBack.Raise(id);
        // Later banner loads reach this line too, but the flag inside lets only the first result
        // after a start through.
        LoadOtherAdsAfterBanner();
    });
    Subscribe(B::OnBannerLoadFailedCallback, [this](const std::string& id, const AdErrorText& error) {
        LogEvent("OnBannerLoadFailed", id, &error);
        BannerLoadedFailedCallBack.Raise(id, error);
        SetFailedStatus(id);
        // A failed banner releases the other formats as well; otherwise they would go on waiting
        // for a banner that did not come.
        LoadOtherAdsAfterBanner();
    });
    Subscribe(B::OnBannerClickedCallback, [](const std::string& id) {
        LogEvent("OnBannerClicked", id);
        BannerAdClickedCallback.Raise(id);
    });
    Subscribe(B::OnBannerExpandedCallback, [](const std::string& id) {
        LogEvent("OnBannerExpanded", id);
        BannerAdExpandedCallback.Raise(id);
    });
    Subscribe(B::OnBannerCollapsedCallback, [](const std::string& id) {
        LogEvent("OnBannerCollapsed", id);
        BannerAdCollapsedCallback.Raise(id);
    });

    Subscribe(M::OnMRecLoadedCallback, [this](const std::string& id) {
        LogEvent("OnMRecLoaded", id);
        SetSuccessStatus(id);
        MrecLoadedSuccessCallBack.Raise(id);
    });
    Subscribe(M::OnMRecLoadFailedCallback, [this](const std::string& id, const AdErrorText& error) {
        LogEvent("OnMRecLoadFailed", id, &error);
        SetFailedStatus(id);
        MrecLoadedFailedCallBack.Raise(id, error);
    });
    Subscribe(M::OnMRecClickedCallback, [](const std::string& id) {
        LogEvent("OnMRecClicked", id);
        MrecAdClickedCallback.Raise(id);
    });
    Subscribe(M::OnMRecExpandedCallback, [](const std::string& id) {
        LogEvent("OnMRecExpanded", id);
        MrecAdExpandedCallback.Raise(id);
    });
    Subscribe(M::OnMRecCollapsedCallback, [](const std::string& id) {
        LogEvent("OnMRecCollapsed", id);
        MrecAdCollapsedCallback.Raise(id);
    });
}

void QyAdHandler::OnSdkInitialized() {
    QyLogger::D("OnSdkInitialized");
    // Opened before the steps below, so that calls made by type from the app's callbacks are no
    // longer refused.
    _isInitSuccess = true;
    _shouldLoadOtherAdsAfterBannerResult = true;
    // Clears what an earlier start may have left behind: a unit still marked as Loading would
    // otherwise not be requested again.
    for (const auto& unit : AdConfig::CurrMediationAdUnitConfigArray()) SetIdleStatus(unit->Id);
    // Units of the mediation that is not in use are released in the plugin, which matters when a
    // restart has switched from one to the other.
    for (const auto& unit : AdConfig::OppMediationAdUnitConfigArray()) {
        if (As<BannerData>(unit))
            QySdkAndroid::DestroyBanner(unit->Id);
        else if (As<MRecData>(unit))
            QySdkAndroid::DestroyMRec(unit->Id);
        else if (As<InterstitialData>(unit))
            QySdkAndroid::DestroyInterstitial(unit->Id);
        else if (As<RewardedVideoData>(unit))
            QySdkAndroid::DestroyRv(unit->Id);
    }
    // With banners off there is no banner result to wait for, so the other formats start right
    // away.
    if (!EnabledAdFormats().IsBannerEnabled) {
        LoadOtherAdsAfterBanner();
    } else {
        for (const auto& unit : AdConfig::CurrMediationAdUnitConfigArray())
            if (auto* banner = As<BannerData>(unit)) RequestBanner(banner->Id, banner->BannerPosition);
    }
    // Raised last, when the first round of requests has already been made.
    OnSdkInitSuccessCallBack.Raise();
}

void QyAdHandler::LoadOtherAdsAfterBanner() {
    if (!_shouldLoadOtherAdsAfterBannerResult) return;
    // Cleared before the loop, so that the round runs once per start. With two banners, the first
    // result starts it and the second returns at the check above.
    _shouldLoadOtherAdsAfterBannerResult = false;
    for (const auto& unit : AdConfig::CurrMediationAdUnitConfigArray()) {
        if (As<RewardedVideoData>(unit))
            LoadRewardedVideo(unit->Id);
        else if (As<InterstitialData>(unit))
            LoadInterstitial(unit->Id);
        else if (auto* mrec = As<MRecData>(unit))
            RequestMrec(mrec->Id, mrec->MrecPosition);
    }
}

// Does nothing when interstitials are off or the unit is loading, loaded or being shown, so
// callers may ask freely.
void QyAdHandler::LoadInterstitial(const std::string& id, const Placement& placement) {
    if (!EnabledAdFormats().IsInterEnabled || !IsNeedToLoadAd(id)) return;
    // Set before the plugin call: were the answer to arrive during that call, setting it
    // afterwards would overwrite the result with Loading.
    SetLoadingStatus(id);
    QySdkAndroid::LoadInterstitial(id, placement);
}

void QyAdHandler::LoadRewardedVideo(const std::string& id, const Placement& placement) {
    // Besides the recorded state, the plugin is asked as well, so a video it already holds is not
    // requested again.
    if (!EnabledAdFormats().IsRewardedEnabled || !IsNeedToLoadAd(id) || QySdkAndroid::IsRvReady(id)) return;
    SetLoadingStatus(id);
    QySdkAndroid::LoadRv(id, placement);
}

// The position goes with the load request, so it has to be known now; ShowBanner takes none.
void QyAdHandler::RequestBanner(const std::string& id, AdPosition position, const Placement& placement) {
    if (!EnabledAdFormats().IsBannerEnabled || !IsNeedToLoadAd(id)) return;
    SetLoadingStatus(id);
    QySdkAndroid::LoadBanner(id, position, placement);
}

void QyAdHandler::RequestMrec(const std::string& id, AdPosition position, const Placement& placement) {
    if (!EnabledAdFormats().IsMRecEnabled || !IsNeedToLoadAd(id)) return;
    SetLoadingStatus(id);
    QySdkAndroid::LoadMRec(id, position, placement);
}

// Leaves the load state alone, so a banner on screen still counts as loaded for IsAdLoaded.
void QyAdHandler::ShowBanner(const std::string& id, const Placement& placement) {
    QySdkAndroid::ShowBanner(id, placement);
}
void QyAdHandler::ShowMrec(const std::string& id, const Placement& placement) {
    QySdkAndroid::ShowMRec(id, placement);
}

// Returns false and changes nothing when the plugin has no ad ready; true means that the show was
// requested, not that the ad appeared.
bool QyAdHandler::ShowInterstitial(const std::string& id, const Placement& placement) {
    if (!QySdkAndroid::IsInterstitialReady(id)) return false;
    // Blocks new loads of this unit until the displayed, failed or closed event changes the state.
    SetShowingStatus(id);
    QySdkAndroid::ShowInterstitial(id, placement);
    return true;
}

bool QyAdHandler::ShowRewardedVideo(const std::string& id, const Placement& placement) {
    if (!QySdkAndroid::IsRvReady(id)) return false;
    // As for interstitials, the state is set before the call so that a prompt plugin event is not
    // overwritten.
    SetShowingStatus(id);
    QySdkAndroid::ShowRv(id, placement);
    return true;
}

void QyAdHandler::HideBanner(const std::string& id) {
    QySdkAndroid::HideBanner(id);
}
void QyAdHandler::HideMrec(const std::string& id) {
    QySdkAndroid::HideMRec(id);
}
void QyAdHandler::EnableBannerAutoRefresh(const std::string& id, bool enable) {
    QySdkAndroid::EnableBannerAutoRefresh(id, enable);
}
void QyAdHandler::EnableMRecAutoRefresh(const std::string& id, bool enable) {
    QySdkAndroid::EnableMRecAutoRefresh(id, enable);
}

// Loads the unit of a type on request, unless it is already loaded. A banner unit matches no
// branch here; banners are requested when the plugin has started.
void QyAdHandler::TriggerAd(const AdType& type, const Placement& placement) {
    if (Refused(NotInitialized)) return;
    auto unit = AdConfig::GetAdData(type);
    if (!unit || IsAdLoaded(type)) return;
    if (As<InterstitialData>(unit))
        LoadInterstitial(unit->Id, placement);
    else if (As<RewardedVideoData>(unit))
        LoadRewardedVideo(unit->Id, placement);
    else if (auto* mrec = As<MRecData>(unit))
        RequestMrec(mrec->Id, mrec->MrecPosition, placement);
}

// Sends the call to the show method for the unit's kind. The reward callback is used for rewarded
// videos only and is ignored for the other kinds.
void QyAdHandler::ShowAd(const AdType& type, const Placement& placement, RewardCallback rvRewardedCallBack) {
    if (Refused(NotInitialized)) return;
    auto unit = AdConfig::GetAdData(type);
    if (!unit) return;
    if (As<BannerData>(unit)) {
        ShowBanner(unit->Id, placement);
    } else if (As<MRecData>(unit)) {
        ShowMrec(unit->Id, placement);
    } else if (As<InterstitialData>(unit)) {
        ShowInterstitial(unit->Id, placement);
    } else if (As<RewardedVideoData>(unit)) {
        // Stored before the show call, because the close event is what runs it. A later rewarded
        // show replaces it.
        _rvRewardedCallBack = std::move(rvRewardedCallBack);
        _tempRvRewardedGotten = false;
        ShowRewardedVideo(unit->Id, placement);
    }
}

// Only banners and MRecs can be hidden. Full-screen kinds and unknown types fall through with no
// effect.
void QyAdHandler::HideAd(const AdType& type) {
    if (Refused(nullptr)) return;
    auto unit = AdConfig::GetAdData(type);
    if (As<BannerData>(unit))
        HideBanner(unit->Id);
    else if (As<MRecData>(unit))
        HideMrec(unit->Id);
}

bool QyAdHandler::IsAdLoaded(const AdType& type) {
    if (Refused(nullptr)) return false;
    auto unit = AdConfig::GetAdData(type);
    if (!unit) return false;
    // These two are judged by the recorded state, which stays at Success while they are on screen,
    // as no displayed event is handled for them.
    if (As<BannerData>(unit) || As<MRecData>(unit)) return IsSuccessStatus(unit->Id);
    if (As<InterstitialData>(unit)) return InterstitialLoaded(unit->Id);
    return RewardedVideoLoaded(unit->Id);
}

// Not held back by Refused, so a limitation can be reported before the plugin has started.
void QyAdHandler::ReportShowAdLimitedByClient(const AdType& type, const std::string& limitation,
                                              const Placement& placement) {
    if (auto unit = AdConfig::GetAdData(type))
        QySdkAndroid::ReportShowAdLimitedByClient(unit->Id, limitation, placement);
}

void QyAdHandler::DestroyAd(const AdType& type) {
    if (Refused(nullptr)) return;
    auto unit = AdConfig::GetAdData(type);
    if (As<BannerData>(unit)) {
        QySdkAndroid::DestroyBanner(unit->Id);
        // Back to Idle, so that a later request is allowed to load the unit again.
        SetIdleStatus(unit->Id);
    } else if (As<MRecData>(unit) && !IsLoadingStatus(unit->Id)) {
        QySdkAndroid::DestroyMRec(unit->Id);
        SetIdleStatus(unit->Id);
    }
}

// Has an effect on banners and MRecs only, and is silently ignored before the plugin has started.
void QyAdHandler::EnableAdAutoRefresh(const AdType& type, bool enable) {
    if (Refused(nullptr)) return;
    auto unit = AdConfig::GetAdData(type);
    if (As<BannerData>(unit))
        EnableBannerAutoRefresh(unit->Id, enable);
    else if (As<MRecData>(unit))
        EnableMRecAutoRefresh(unit->Id, enable);
}

// Passes key and value on unchanged to the plugin call for the unit's kind. Called before the
// plugin has started, the setting is dropped with a logged error and not kept for later.
void QyAdHandler::SetExtraParameterForMaxAd(const AdType& type, const std::string& key,
                                            const std::string& value) {
    if (Refused(NotInitialized)) return;
    auto unit = AdConfig::GetAdData(type);
    if (As<BannerData>(unit))
        QySdkAndroid::SetBannerExtraParametersForMax(unit->Id, key, value);
    else if (As<MRecData>(unit))
        QySdkAndroid::SetMRecExtraParametersForMax(unit->Id, key, value);
    else if (As<InterstitialData>(unit))
        QySdkAndroid::SetInterstitialExtraParametersForMax(unit->Id, key, value);
    else if (As<RewardedVideoData>(unit))
        QySdkAndroid::SetRewardedExtraParametersForMax(unit->Id, key, value);
}

// Only looks up the unit's id and forwards the switch, without waiting for start-up.
void QyAdHandler::SetInterstitialReloadAfterFailed(const AdType::Interstitial& type, bool reload) {
    if (auto unit = AdConfig::GetAdData(type))
        QySdkAndroid::SetInterstitialReloadAfterFailed(unit->Id, reload);
}

void QyAdHandler::SetRvReloadAfterFailed(const AdType::RewardedVideo& type, bool reload) {
    if (auto unit = AdConfig::GetAdData(type)) QySdkAndroid::SetRVReloadAfterFailed(unit->Id, reload);
}
