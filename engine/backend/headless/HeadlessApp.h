// engine/backend/headless/HeadlessApp.h: runs the world without a window, in frames of 1/60 s.
#pragma once
#include <cstdint>

namespace engine {

class HeadlessApp {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    // Runs as many frames of 1/60 s as fit in `seconds` (at least one when seconds > 0).
    void Step(double seconds);
    void RunFrames(std::int64_t frames);
    // Runs until quit is requested or `maxFrames` frames have run (-1: no limit). Paced to real time unless
    // fast. Returns the number of frames run.
    std::int64_t Run(std::int64_t maxFrames, bool paced);
};

}  // namespace engine
