/*
 * Starts the interstitial pause from the remote float reader and takes the frame time off it in
 * Update, which may leave it slightly below zero.
 */
#include "core/MonoService.h"

#include "engine/core/World.h"

void MonoService::InterstitialTimerStart() {
    InterstitialIntervalTimer = _remoteFloat ? _remoteFloat("ad_interstitial_interval") : 0.0f;
}

void MonoService::SetRemoteConfigFloatReader(std::function<float(const std::string&)> reader) {
    _remoteFloat = std::move(reader);
}

void MonoService::Update() {
    if (InterstitialIntervalTimer > 0)
        InterstitialIntervalTimer -= static_cast<float>(engine::World::Current().Time().deltaTime);
}
