// Building the Expert board of each form (layout parse, masks, outlines, tiles), beside a plain copy of the
// 975 x 1300 picture for scale: board_per_copy is the build's time over the copy's, both taken in the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/BrynSingleton.h"
#include "core/GameConfig.h"
#include "core/StatusUtil.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "puzzle/GameManager.h"

namespace {

// The least host that GameManager accepts: a tile layer, a loader and a life token are real, while
// the other answers are fixed and the notifications do nothing.
class BenchScreen : public GameBoardHost {
public:
    engine::Object* layer = nullptr;
    engine::ResLoader loader;
    // The screen owns the token and LifeOf hands out a weak reference, which expires with the
    // screen.
    std::shared_ptr<engine::LifeToken> life = std::make_shared<engine::LifeToken>();
    std::weak_ptr<engine::LifeToken> LifeOf() const override { return life; }
    engine::Object* TileLayer() override { return layer; }
    engine::ResLoader& Loader() override { return loader; }
    std::array<engine::Vector3, 4> TileDragCorners() const override { return {}; }
    bool GuideLevel() const override { return false; }
    double GameTimer() const override { return 0; }
    void SetGameTimer(double) override {}
    void PauseGame() override {}
    void ContinueGame() override {}
    void SetIsRestore(bool) override {}
    void GameCompleta() override {}
    void ShowOutOfSteps() override {}
};

std::shared_ptr<engine::Texture> Picture() {
    // Built on the first call and then shared, so filling the bitmap is paid once.
    static auto picture = std::make_shared<engine::Texture>(engine::Bitmap(975, 1300, {90, 120, 150, 255}));
    return picture;
}

// Milliseconds of one plain copy of the picture, the yardstick of a board build, taken in the same run.
double PictureCopyMs() {
    auto picture = Picture();
    // The average of 200 copies evens out the noise of a single one. The picture is fetched before
    // the clock starts, so creating it is not counted.
    constexpr int copies = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        engine::Bitmap copy = picture->Pixels();
        // Keeps the compiler from dropping a copy that nobody reads.
        benchmark::DoNotOptimize(copy);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           copies;
}

// The library may call this function several times per form while it settles the iteration count,
// so each call sets up its own folder, world and singletons and clears them at the end.
void BM_BuildExpertBoard(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "quilbex-bench-board";
    std::filesystem::create_directories(folder);
    // Both paths point into the temporary folder before any board is built.
    engine::Paths::SetPersistentDataPath(folder.string());
    GameConfig::GamingDataSavePath = (folder / "GamingData.txt").string();
    engine::World::Reset();
    SingletonRegistry::ResetAll();
    StatusUtil::CurrentGameMode(0);
    BenchScreen screen;
    engine::Object* root = engine::World::Current().CreateObject("UIRoot");
    root->AddComponent<engine::Canvas>();
    screen.layer = root->CreateChild("RTTile");
    auto data = std::make_shared<PanelGameData>();
    data->DiffIndex = 2;
    data->LevelData = std::make_shared<LevelData>();
    // The benchmark's argument, 0 to 4, selects the form.
    data->LevelData->FormType = static_cast<GEnum::FormType>(state.range(0));
    data->Texture = Picture();
    std::string error;
    // Measured just before the loop, outside the board's own clock.
    const double copyMs = PictureCopyMs();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!GameManager::Instance().InitGame(&screen, data, &error)) {
            // The loop must be left after an error is reported; the counters below are still
            // filled in.
            state.SkipWithError(error.c_str());
            break;
        }
        GameManager::Instance().InitTileViews();
        engine::HeadlessApp().RunFrames(1);  // the old board goes at the end of the frame
    }
    // Covers the whole loop, including the frame run after each build. The lower bound of 1 avoids
    // dividing by zero: 300 ms over 10 iterations is 30 ms, and with a copy of 2 ms the ratio is
    // 15.
    const double boardMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["tiles"] = static_cast<double>(GameManager::Instance().TileList().size());
    state.counters["copy_ms"] = copyMs;
    state.counters["board_per_copy"] = copyMs > 0 ? boardMs / copyMs : 0;
    // Done while `screen`, whose address InitGame received, still exists.
    engine::World::Reset();
    SingletonRegistry::ResetAll();
    std::filesystem::remove_all(folder);
}
// DenseRange includes both ends, so five forms are run.
BENCHMARK(BM_BuildExpertBoard)->DenseRange(0, 4)->ArgName("form")->Unit(benchmark::kMillisecond);

// The same copy as the yardstick, timed by the library as a result of its own.
void BM_CopyPicture(benchmark::State& state) {
    auto picture = Picture();
    for (auto _ : state) {
        engine::Bitmap copy = picture->Pixels();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond);

}  // namespace
