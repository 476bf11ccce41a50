// core/MonoService.h: hosts routines and delayed actions of services, and counts down the interstitial pause.
#pragma once
#include <functional>
#include <string>

#include "core/BrynMonoSingleton.h"

class MonoService : public BrynMonoSingleton<MonoService> {
public:
    // Seconds left before the next interstitial may show; at or below 0 means elapsed.
    static inline float InterstitialIntervalTimer = 0;
    static void InterstitialTimerStart();

    // The remote configuration lives in ads/, above this layer: start-up hands over its float reader. Without
    // one the pause is 0, the remote default.
    static void SetRemoteConfigFloatReader(std::function<float(const std::string& key)> reader);

protected:
    void Update() override;

private:
    static inline std::function<float(const std::string&)> _remoteFloat;
};
