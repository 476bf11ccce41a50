// engine/backend/headless/HeadlessApp.h: runs the world without a window, in frames of 1/60 s.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class HeadlessApp {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    // Runs as many frames of 1/60 s as fit in `seconds` (at least one when seconds > 0).
    void Step(double seconds);
    void RunFrames(std::int64_t frames);
    // Runs until quit is requested or `maxFrames` frames have run (-1: no limit); returns the frames run.
    // After each frame `paced` says whether to wait for that frame's real time; while it says no (or is
    // empty) frames run as fast as they can, and real time is kept again from the next paced frame.
    std::int64_t Run(std::int64_t maxFrames, const std::function<bool()>& paced);
};

}  // namespace engine
