// The pointer's raycast through a canvas of 2,000 graphics (a board of tiles with overlays), topmost first.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

// 1,000 tiles in nested groups, each with an overlay image: 2,000 graphics over the whole screen.
void BuildBoard() {
    World::Reset();
    Screen::SetSize(1080, 1920);
    Object* canvas = World::Current().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    for (int row = 0; row < 40; ++row) {
        Object* line = canvas->CreateChild("Row" + std::to_string(row));
        line->Transform().Stretch();
        for (int col = 0; col < 25; ++col) {
            Image* tile = line->CreateChild("Tile")->AddComponent<Image>();
            tile->Transform().anchoredPosition = {-540 + 21.6f + col * 43.2f, -936.0f + row * 48.0f};
            tile->Transform().sizeDelta = {60, 60};
            tile->Transform().localRotationZ = static_cast<float>((row * 25 + col) % 4) * 90;
            Image* frame = tile->GetObject()->CreateChild("Frame")->AddComponent<Image>();
            frame->Transform().sizeDelta = {40, 40};
        }
    }
}

void BM_RaycastAll2000(benchmark::State& state) {
    BuildBoard();
    EventSystem* es = EventSystem::Current();
    Vector2 p{540, 960};
    for (auto _ : state) {
        auto hits = es->RaycastAll(p);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["graphics"] = 2000;
    World::Reset();
}
BENCHMARK(BM_RaycastAll2000)->Unit(benchmark::kMicrosecond);

// A full input frame: one pointer sample raycast and dispatched.
void BM_PointerFrame2000(benchmark::State& state) {
    BuildBoard();
    EventSystem* es = EventSystem::Current();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        es->ProcessSample({{540, 960}, down});
    }
    World::Reset();
}
BENCHMARK(BM_PointerFrame2000)->Unit(benchmark::kMicrosecond);

}  // namespace
