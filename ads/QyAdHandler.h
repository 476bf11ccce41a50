// ads/QyAdHandler.h: the client-side keeper of the ad units: which formats are on, a load state per unit id,
// the banner first and the other formats after its first result, the load gate, readiness, shows, and the
// plugin's events turned into the handler's own.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdConfig.h"
#include "ads/QySdkAndroid.h"
#include "ads/QySdkCallbacks.h"
#include "core/BrynSingleton.h"

// The load states are stored here by unit id, while readiness of interstitials and rewarded videos
// is asked of the plugin each time. The constructor is private and open to BrynSingleton, which
// makes the instance. The events are static, so subscribing needs no instance and a subscription
// isn't tied to one.
class QyAdHandler : public BrynSingleton<QyAdHandler> {
public:
    using IdEvent = StaticEvent<const std::string&>;
    using ErrorEvent = StaticEvent<const std::string&, const AdErrorText&>;
    using RewardCallback = std::function<void(bool)>;
    static constexpr const char* NotInitialized = "QarnSDK not initialize,please call InitSDK first.";

    static inline StaticEvent<> OnSdkInitSuccessCallBack;
    static inline StaticEvent<bool> ConsentCheckResultCallback;
    static inline StaticEvent<> ConsentDialogDismissCallback;
    static inline IdEvent BannerLoadedSuccessCallBack, BannerAdClickedCallback, BannerAdCollapsedCallback,
        BannerAdExpandedCallback;
    static inline ErrorEvent BannerLoadedFailedCallBack;
    static inline IdEvent MrecLoadedSuccessCallBack, MrecAdClickedCallback, MrecAdCollapsedCallback,
        MrecAdExpandedCallback;
    static inline ErrorEvent MrecLoadedFailedCallBack;
    static inline IdEvent InterstitialLoadedSuccessCallBack, InterstitialOpenedCallBack,
        InterstitialClosedCallBack, InterstitialShownCallBack, InterstitialClickedCallBack;
    static inline ErrorEvent InterstitialLoadedFailedCallBack, InterstitialPlayFailedCallBack;
    static inline IdEvent RewardedVideoLoadedSuccessCallBack, RewardedVideoPlaySuccessCallBack,
        RewardedVideoClickCallBack, RewardedVideoCloseCallBack, RewardedVideoOpenedCallBack;
    static inline ErrorEvent RewardedVideoLoadedFailedCallBack, RewardedVideoPlayFailedCallBack;
    static inline StaticEvent<const std::string&, const std::string&, std::int32_t>
        RewardedVideoGetRewardCallBack;
    // Never raised; offered for subscribers.
    static inline StaticEvent<> GdprAcceptedCallback, GdprRejectCallback, GdprUnsetCallback;

    ~QyAdHandler();

    void InitSDK();
    void InitConsentManager(GdprTool tool, const std::string& privacyPolicyLink);
    void TriggerAd(const AdType& type, const Placement& placement = std::nullopt);
    // Leaving out rvRewardedCallBack passes an empty std::function. Calling an empty one throws
    // std::bad_function_call, so it has to be tested before use.
    void ShowAd(const AdType& type, const Placement& placement = std::nullopt,
                RewardCallback rvRewardedCallBack = {});
    void HideAd(const AdType& type);
    bool IsAdLoaded(const AdType& type);
    void ReportShowAdLimitedByClient(const AdType& type, const std::string& limitation,
                                     const Placement& placement);
    void DestroyAd(const AdType& type);
    void EnableAdAutoRefresh(const AdType& type, bool enable);
    void SetExtraParameterForMaxAd(const AdType& type, const std::string& key, const std::string& value);
    // Takes AdType::Interstitial rather than the general AdType, so the format is fixed at compile
    // time. The rewarded video setter below does the same with its own type.
    void SetInterstitialReloadAfterFailed(const AdType::Interstitial& type, bool reload);
    void SetRvReloadAfterFailed(const AdType::RewardedVideo& type, bool reload);
    // Reads the handler's own flag. QyAdSdk::IsSdkInitialized asks the plugin instead, so the two
    // are separate answers.
    bool Initialized() const { return _isInitSuccess; }

    // By unit id.
    void LoadInterstitial(const std::string& id, const Placement& placement = std::nullopt);
    void LoadRewardedVideo(const std::string& id, const Placement& placement = std::nullopt);
    void RequestBanner(const std::string& id, AdPosition position, const Placement& placement = std::nullopt);
    void RequestMrec(const std::string& id, AdPosition position, const Placement& placement = std::nullopt);
    // The load and request calls default to no placement; the show calls by id don't, so pass
    // std::nullopt when there is none.
    void ShowBanner(const std::string& id, const Placement& placement);
    void ShowMrec(const std::string& id, const Placement& placement);
    bool ShowInterstitial(const std::string& id, const Placement& placement);
    bool ShowRewardedVideo(const std::string& id, const Placement& placement);
    void HideBanner(const std::string& id);
    void HideMrec(const std::string& id);
    void EnableBannerAutoRefresh(const std::string& id, bool enable);
    void EnableMRecAutoRefresh(const std::string& id, bool enable);
    // Answered from the stored state, and only Success counts: a banner whose state has moved on
    // to Showing or Shown gives false here. The plugin isn't asked; QySdkAndroid::IsBannerReady
    // does that.
    bool BannerLoaded(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Success; }
    bool MrecLoaded(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Success; }
    // Answered by the plugin at the time of the call, whatever state is stored for the id, so it
    // can differ from IsSuccessStatus(id). With no plugin class the answer comes from
    // QySdkVantorEditor.
    bool InterstitialLoaded(const std::string& id) { return QySdkAndroid::IsInterstitialReady(id); }
    bool RewardedVideoLoaded(const std::string& id) { return QySdkAndroid::IsRvReady(id); }

    // Const, so looking up an id that isn't in the map can't add an entry for it.
    LoadAdStatus GetStatusBydId(const std::string& id) const;
    void SetStatusBydId(const std::string& id, LoadAdStatus status);
    // Each test matches one exact state, so they exclude one another: an id in Showing passes
    // neither IsSuccessStatus nor IsShownStatus.
    bool IsIdleStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Idle; }
    bool IsLoadingStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Loading; }
    bool IsSuccessStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Success; }
    bool IsShowingStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Showing; }
    bool IsShownStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Shown; }
    bool IsFailedStatus(const std::string& id) const { return GetStatusBydId(id) == LoadAdStatus::Failed; }
    // These setters hand a fixed state to SetStatusBydId and don't look at the state before it
    // themselves.
    void SetIdleStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Idle); }
    void SetLoadingStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Loading); }
    void SetSuccessStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Success); }
    void SetShowingStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Showing); }
    void SetShownStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Shown); }
    void SetFailedStatus(const std::string& id) { SetStatusBydId(id, LoadAdStatus::Failed); }
    bool IsNeedToLoadAd(const std::string& id) const;

    QyEnabledAdFormats EnabledAdFormats() const;

private:
    friend class BrynSingleton<QyAdHandler>;
    QyAdHandler() = default;
    void SubscribePluginEvents();
    void OnSdkInitialized();
    void LoadOtherAdsAfterBanner();
    bool Refused(const char* what) const;
    // Has no body here, so it can be instantiated only where its definition is visible. The event
    // type is a template parameter because the events differ in their arguments.
    template <class E, class F>
    void Subscribe(E& event, F&& handler);

    bool _isInitSuccess = false;
    bool _shouldLoadOtherAdsAfterBannerResult = false;
    // Keyed by unit id alone, with no format beside it: two formats using the same id would share
    // one state.
    std::map<std::string, LoadAdStatus> _loadKeyValues;
    std::optional<QyEnabledAdFormats> _enabledAdFormats;
    // One slot for the whole handler, not one per unit id, so assigning a second callback replaces
    // the first.
    RewardCallback _rvRewardedCallBack;
    bool _tempRvRewardedGotten = false;
    bool _pluginEventsSubscribed = false;
    bool _consentSubscribed = false;
    // std::function<void()> hides each event's own signature, so closures for differently typed
    // events fit in one list.
    std::vector<std::function<void()>> _unsubscribe;
};
