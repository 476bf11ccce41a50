// 10,000 running tweens (a move and a scale on each of 5,000 objects) advanced frame by frame.
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"

namespace {

void BM_TenThousandTweensPerFrame(benchmark::State& state) {
    engine::World::Reset();
    engine::World& world = engine::World::Current();
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Object*> objects;
    objects.reserve(count);
    for (int i = 0; i < count; ++i) {
        engine::Object* o = world.CreateObject("T");
        objects.push_back(o);
        // Every object gets its own target, x from 100 to 5,099. One pass takes 2 s, or 120
        // frames, and -1 repeats it without end, so the number of running tweens stays the same
        // however many iterations are timed.
        engine::Tweens::AnchorPos(o->Transform(), {100.f + i, 50}, 2)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
        engine::Tweens::Scale(o->Transform(), 1.2f, 0.5).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        world.RunFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(objects.back()->Transform().anchoredPosition);
    }
    // Two tweens per object: 5,000 objects make 10,000 items a frame, so the reported rate is
    // tweens advanced per second.
    state.SetItemsProcessed(state.iterations() * count * 2);
    engine::World::Reset();
}
BENCHMARK(BM_TenThousandTweensPerFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
