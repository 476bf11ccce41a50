#include "ads/AdManager.h"

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/ReceiverEvents.h"
#include "core/Util.h"
#include "engine/event/EventBus.h"
#include "ui/framework/Tarvik.h"

void AdManager::AddIDFACallBackListener() {
    if (_idfaListening) return;
    _idfaListening = true;
    BrynManagerEvents::IdfaTrackStateCallBack.Add(
        [](const std::string& state) { BrynLog::StaticLog("AdManager", "IDFA :{0}", state); });
}

void AdManager::AddFirebaseRemoteConfigFetchCallBack() {
    auto& bus = engine::EventBus::Global();
    bus.Subscribe<GEvent_Firebase_FetchSuccess>(
        [](const GEvent_Firebase_FetchSuccess&) { AdManager::Instance().OnFirebaseFetchSuccess(); });
    bus.Subscribe<GEvent_Firebase_FetchFailed>(
        [](const GEvent_Firebase_FetchFailed&) { AdManager::Instance().OnFirebaseFetchFailed(); });
}

void AdManager::InitSDK() {
    BrynLog::StaticLog("AdManager", "InitSDK");
}

void AdManager::StartSdkManually() {
    Util::Delay(5, [] {
        if (!AdManager::Exists()) return;
        if (!AdManager::Instance()._sdkStarted) AdManager::Instance().OnFirebaseFetchSuccess();
    });
}

void AdManager::OnFirebaseFetchSuccess() {
    if (_sdkStarted) return;
    _sdkStarted = true;
    BrynLog::StaticLog("AdManager", "start the ad side");
}

void AdManager::OnFirebaseFetchFailed() {
    BrynLog::StaticLog("AdManager", "remote config fetch failed");
}

void AdManager::HideBanner() {
    BrynLog::StaticLog("AdManager", "HideBanner");
}

void AdManager::ShowBanner() {
    // The start panel and the consent popups keep the banner hidden.
    if (Tarvik::GetPanel("PanelPreload") || Tarvik::GetPanel("PanelPopGDPR") ||
        Tarvik::GetPanel("PanelPopPersonalize")) {
        HideBanner();
        return;
    }
    BrynLog::StaticLog("AdManager", "ShowBanner");
}

void AdManager::LoadAllAds() {
    BrynLog::StaticLog("AdManager", "LoadAllAds");
}

void AdManager::CheckGDPR() {
    BrynLog::StaticLog("AdManager", "IsSubjectToGdpr false");
}
