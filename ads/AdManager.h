// ads/AdManager.h: the game's ad policy. Screens ask it, never the ad unit handler: whether an ad may show,
// saving the game before a full-screen ad, the flag the app-open gate reads, analytics of ad events; and the
// ad side's start-up once remote config is there (or five seconds without it).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdEnums.h"
#include "ads/QyAdConstants.h"
#include "core/BrynSingleton.h"
#include "core/StaticEvent.h"

class AdManager : public BrynSingleton<AdManager> {
public:
    static constexpr const char* NotReachTargetLevel =
        "Player has not reached target level that shall play ads";

    static inline StaticEvent<const std::string&> InterstitialCloseCallBack;
    static inline StaticEvent<const std::string&> RewardedCloseCallBack;
    static inline StaticEvent<bool> RewardedGottenCallBack;

    // A full-screen ad (interstitial, rewarded video or app-open ad) is on screen.
    bool AddShow = false;
    bool MrecShowing = false;

    ~AdManager();

    void AddIDFACallBackListener();
    void AddFirebaseRemoteConfigFetchCallBack();
    void InitSDK();
    // Five seconds later the ad side starts without remote config, unless a fetch has succeeded.
    void StartSdkManually();

    void LoadAllAds();
    void LoadRewardVideo();
    void LoadInterstitial();
    void LoadBanner();
    void LoadOpenAd();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(InterstitialType type, bool isLimite);
    bool InterstitialLoaded();
    void ShowRewardVideo(RewardedVideoType type, std::function<void(bool)> onReward);
    bool RewardedVideoLoaded();
    double GetLtAdValue();
    void SetHasUserConsent(bool consent);
    bool IsSubjectToGdpr();
    bool ShouldShowConsentDialog(bool force);
    void CheckGDPR();
    void ShowMediationDebugger();

    void RequestBanner();
    bool BannerLoaded();
    void LoadMrec();
    void RequestMrec();
    bool MrecLoaded();
    void ShowMrec();
    void HideMrec();
    bool OpenInterstitialLoaded();
    void ShowOpenAd();
    bool IsOpenAdLoaded();

    void IdfaTrackStateCallBack(const std::string& state);
    bool IsInitSuccess() const { return _isInitSuccess; }

    // The rate-popup levels of a remote text: pieces at ",", 0 for a piece that is no number, repeats
    // skipped.
    static std::vector<std::int32_t> ParseRateLevels(const std::string& text);
    // The ad SDK's user id of a session token: the part before the first "_"; none without one.
    static std::string UserIdOfToken(const std::string& token);
    // The revenue-event tokens from the ad-analytic table; throws std::invalid_argument for a missing one.
    static QyAdjustTokens GetAdjustTokens();

    void OnFirebaseFetchSuccess();
    void OnFirebaseFetchFailed();

private:
    friend class BrynSingleton<AdManager>;
    AdManager() = default;
    void RunStartSequence();
    void SetThinkingAnalyticsProperties();
    void RefreshRateLevels();

    bool _isInitSuccess = false;
    RewardedVideoType _rewardedVideoType = RewardedVideoType::None;
    bool _idfaListening = false;
    bool _fetchListening = false;
    bool _handlersSubscribed = false;
    bool _sequenceRun = false;
    std::vector<std::function<void()>> _unsubscribe;
};
