// ads/AdManager.h: the ad side as start-up, the life cycle and the game screen reach it. The ad plugin comes
// with the ads work; until then every call that would reach it is written to the log under the tag
// "AdManager", and no full-screen ad is ever on screen.
#pragma once
#include "core/BrynSingleton.h"

class AdManager : public BrynSingleton<AdManager> {
public:
    // A full-screen ad is on screen.
    bool AddShow = false;

    void AddIDFACallBackListener();
    void AddFirebaseRemoteConfigFetchCallBack();
    void InitSDK();
    // Five seconds later the ad side starts without remote config, unless the fetch has already succeeded.
    void StartSdkManually();
    void HideBanner();
    void ShowBanner();
    void LoadAllAds();
    void CheckGDPR();

private:
    void OnFirebaseFetchSuccess();
    void OnFirebaseFetchFailed();
    bool _idfaListening = false;
    bool _sdkStarted = false;
};
