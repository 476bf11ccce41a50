#include "core/MonoService.h"

#include "ads/FirebaseService.h"

void MonoService::InterstitialTimerStart() {
    InterstitialIntervalTimer = FirebaseService::Instance().GetFloatRemoteConfig("ad_interstitial_interval");
}

void MonoService::Update() {
    if (InterstitialIntervalTimer > 0)
        InterstitialIntervalTimer -= static_cast<float>(engine::World::Current().Time().deltaTime);
}
