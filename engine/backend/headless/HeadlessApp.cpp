/*
 * Advances the current world in fixed time steps. Step turns seconds into a frame count for
 * RunFrames; Run loops until quit or the limit, sleeping only after paced frames.
 */
#include "engine/backend/headless/HeadlessApp.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/World.h"

namespace engine {

void HeadlessApp::Step(double seconds) {
    if (seconds <= 0) return;
    // A small tolerance keeps 0.2 s at 12 frames despite rounding.
    auto frames = static_cast<std::int64_t>(std::ceil(seconds / FrameSeconds - 1e-6));
    // A positive time below the tolerance, such as 1e-9 s, rounds to 0 and still runs one frame.
    RunFrames(frames < 1 ? 1 : frames);
}

void HeadlessApp::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) World::Current().RunFrame(FrameSeconds);
}

std::int64_t HeadlessApp::Run(std::int64_t maxFrames, const std::function<bool()>& paced) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto frame =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(FrameSeconds));
    std::int64_t count = 0;
    while (!World::Current().QuitRequested() && (maxFrames < 0 || count < maxFrames)) {
        World::Current().RunFrame(FrameSeconds);
        ++count;
        if (!paced || !paced()) {
            // Without this reset the deadline would lie in the past, and later paced frames would
            // rush to catch up.
            next = clock::now();
            continue;
        }
        next += frame;
        std::this_thread::sleep_until(next);
    }
    return count;
}

}  // namespace engine
