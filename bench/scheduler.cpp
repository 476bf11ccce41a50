// Per-frame cost of the scheduler with few and with many pending delays: it should follow the items that
// fall due, not the ones still waiting.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

void FrameWithPendingDelays(benchmark::State& state) {
    engine::World::Reset();
    auto& world = engine::World::Current();
    auto* owner = world.CreateObject("Owner");
    const auto pending = state.range(0);
    for (std::int64_t i = 0; i < pending; ++i) owner->Delay(1e6 + static_cast<double>(i), [] {});
    // Ten items fall due in every frame; each re-arms itself for the next frame.
    std::int64_t ran = 0;
    std::function<void()> rearm = [&] {
        ++ran;
        owner->Delay(0, rearm);
    };
    for (int i = 0; i < 10; ++i) owner->Delay(0, rearm);
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    state.counters["due_per_frame"] =
        benchmark::Counter(static_cast<double>(ran), benchmark::Counter::kAvgIterations);
    engine::World::Reset();
}

}  // namespace

BENCHMARK(FrameWithPendingDelays)->Arg(100)->Arg(100000);
