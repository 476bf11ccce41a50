// core/MonoService.h: hosts routines and delayed actions of services, and counts down the interstitial pause.
#pragma once
#include "core/BrynMonoSingleton.h"

class MonoService : public BrynMonoSingleton<MonoService> {
public:
    // Seconds left before the next interstitial may show; at or below 0 means elapsed.
    static inline float InterstitialIntervalTimer = 0;
    static void InterstitialTimerStart();

protected:
    void Update() override;
};
