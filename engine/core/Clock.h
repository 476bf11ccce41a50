// engine/core/Clock.h: the frame clock. The window backend feeds it real time; headless, tests advance it by
// hand.
#pragma once
#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // seconds since start, time scale ignored
    double deltaTime = 0;          // scaled seconds of the current frame
    double unscaledDeltaTime = 0;  // seconds of the current frame
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall counts as at most this much game time
    std::int64_t frameCount = 0;

    void Advance(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        unscaledDeltaTime = realSeconds;
        unscaledTime += realSeconds;
        double step = realSeconds < maximumDeltaTime ? realSeconds : maximumDeltaTime;
        deltaTime = step * (timeScale > 0 ? timeScale : 0);
        time += deltaTime;
        ++frameCount;
    }
};

}  // namespace engine
