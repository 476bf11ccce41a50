// A recycling list of 100,000 items scrolled from end to end, one screen step per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/list/RecyclingView.h"

namespace {

class BenchList : public engine::RecyclingView {
public:
    // Counts from the list's creation and is not cleared before the timed loop, so fills made
    // during the set-up are in the reported number too.
    long fills = 0;

protected:
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int) override {
        auto h = std::make_unique<engine::ViewsHolder>();
        h->root = engine::World::Current().CreateObject("Cell");
        return h;
    }
    void UpdateViewsHolder(engine::ViewsHolder& h) override {
        ++fills;
        // Gives each fill a write that depends on the item: index 9 turns its cell by 2 degrees.
        h.root->Transform().localRotationZ = static_cast<float>(h.itemIndex % 7);
    }
};

void BM_ScrollThroughHundredThousandItems(benchmark::State& state) {
    engine::World::Reset();
    engine::World& world = engine::World::Current();
    engine::Object* root = world.CreateObject("List");
    root->Transform().sizeDelta = {1080, 1920};
    auto* list = root->AddComponent<BenchList>();
    list->parameters.viewport = root;
    list->parameters.content = root->CreateChild("Content");
    list->parameters.defaultItemSize = 120;
    list->parameters.itemCrossSize = 1080;
    list->ResetItems(static_cast<int>(state.range(0)));
    // One frame before the timing starts, so that what the world does in its first frame is not
    // measured.
    world.RunFrame(1.0 / 60.0);
    const float step = static_cast<float>(state.range(1));
    for (auto _ : state) {
        float next = list->ScrollOffset() + step;
        // Starts again at the top once a step would pass the end. At 120 px an item, without gaps
        // or padding, 100,000 items leave 11,998,080 px to scroll, so steps of 2,000 px wrap on
        // the 6,000th.
        list->SetScrollOffset(next > list->ContentLength() - list->ViewportLength() ? 0 : next);
    }
    // Both counters are read before the world that holds the list is reset.
    state.counters["fills"] = static_cast<double>(list->fills);
    state.counters["holders"] = static_cast<double>(list->HolderCount());
    engine::World::Reset();
}
// A finger's step (40 px) and a fling's step (2,000 px) per frame.
BENCHMARK(BM_ScrollThroughHundredThousandItems)->Args({100000, 40})->Args({100000, 2000});

}  // namespace
