// CPU time of a start: from building the first scene in a fresh world to the first frame in which the game
// screen shows the current level, with a fresh data folder and with the folder of an earlier start. The fixed
// waits of the start screen (1 s, then 0.1 s) pass in frames of 0.25 s, so they cost a few frames and not
// their length; the rest runs in frames of 1/60 s. CPU time counts every thread (the picture is read on a
// worker). Static initialisation and loading the binary are not part of it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <thread>

#include "app/FirstScene.h"
#include "core/BrynSingleton.h"
#include "core/Loom.h"
#include "core/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Reset() {
    engine::World::Reset();
    engine::EventBus::Global().Clear();
    Loom::ResetForTests();
    SingletonRegistry::ResetAll();
}

bool Playing() {
    auto* screen = Tarvik::GetPanel<PanelGame>();
    return screen && screen->Data() && screen->Data()->LevelData &&
           !GameManager::Instance().TileList().empty();
}

// Builds the scene and runs frames until the game screen plays; false when it never does.
bool StartOnce() {
    app::BuildFirstScene(Settings::Current());
    auto& world = engine::World::Current();
    for (int i = 0; i < 20000; ++i) {
        if (Playing()) return true;
        world.RunFrame(Tarvik::GetPanel("PanelPreload") ? 0.25 : 1.0 / 60.0);
        if (i > 10) std::this_thread::yield();
    }
    return Playing();
}

void Startup(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    engine::Logger::SetConsoleOutput(false);
    Settings::Set(Settings::LoadDefault());
    std::string pattern = (std::filesystem::temp_directory_path() / "quilbex-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = pattern;
    engine::Paths::SetPersistentDataPath(folder);
    if (!fresh) {
        Reset();
        if (!StartOnce()) state.SkipWithError("the game screen never opened");
    }
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        if (fresh) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        state.ResumeTiming();
        double start = CpuSeconds();
        bool ok = StartOnce();
        state.SetIterationTime(CpuSeconds() - start);
        if (!ok) {
            state.SkipWithError("the game screen never opened");
            break;
        }
    }
    Reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(Startup)
    ->ArgName("fresh")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
