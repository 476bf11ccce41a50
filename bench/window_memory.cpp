// Peak memory of a short session, start, level 1, the preview opened, the level solved, in window mode on
// SDL's off-screen video driver beside the same session headless; and what the font chain itself takes to
// draw every language of the game at the sizes the screens use. Each run is a child process of its own, so
// that one peak is not the other's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/FirstScene.h"
#include "app/Settings.h"
#include "core/BrynSingleton.h"
#include "core/Loom.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/WindowApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontMetrics.h"
#include "puzzle/BtnGame.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "puzzle/Tile.h"
#include "ui/framework/Tarvik.h"

namespace {

// Runs `work` in a child; its result (a number, or -1 when it failed) comes back through a pipe.
double InChild(const std::function<double()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double value = work();
        if (write(fds[1], &value, sizeof value) != sizeof value) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    double value = -1;
    if (pid < 0 || read(fds[0], &value, sizeof value) != sizeof value) value = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return value;
}

double PeakMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool Playing() {
    auto* screen = Tarvik::GetPanel<PanelGame>();
    return screen && screen->Data() && screen->Data()->LevelData &&
           !GameManager::Instance().TileList().empty();
}

// What the session does next, one step per frame: wait for level 1, open the preview, swap every tile home.
struct Session {
    int phase = 0;
    int wait = 0;
    bool done = false;

    void Step() {
        if (wait > 0) {
            --wait;
            return;
        }
        auto& game = GameManager::Instance();
        switch (phase) {
            case 0:
                if (Playing()) {
                    phase = 1;
                    wait = 60;  // the deal's animation
                }
                break;
            case 1: {
                engine::Object* button = engine::World::Current().FindByName("BtnPreview");
                auto* btn = button ? button->GetComponent<engine::Button>() : nullptr;
                if (btn) btn->onClick.Invoke();
                phase = 2;
                wait = 120;
                break;
            }
            case 2: {
                Tile* away = nullptr;
                for (Tile* t : game.TileList())
                    if (!t->PositionFixed()) away = t;
                if (!away) {
                    phase = 3;
                    wait = 120;
                    break;
                }
                Tile* home = nullptr;
                for (Tile* t : game.TileList())
                    if (t->CurrentIndex() == away->RightIndex) home = t;
                if (home) game.ExchangeTile(away, home, nullptr, false, false);
                wait = 12;  // the swap's animation
                break;
            }
            default:
                done = true;
        }
    }
};

std::string FreshFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("quilbex-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

double RunSession(bool windowed) {
    engine::Logger::SetConsoleOutput(false);
    std::string folder = FreshFolder(windowed ? "window" : "headless");
    engine::Paths::SetPersistentDataPath(folder);
    auto settings = app::LoadSettings();
    // Layout measures with the real fonts in both modes, as the game does.
    auto fonts = std::make_shared<engine::sdl::TextRenderer>();
    engine::FontMetrics::Install(std::make_shared<engine::sdl::ChainFontMetrics>(fonts));
    engine::sdl::WindowApp window;
    if (windowed) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window.Open({}, fonts)) return -1;
    }
    app::BuildFirstScene(settings, -1, true);
    Session session;
    auto& world = engine::World::Current();
    constexpr int MaxFrames = 20000;
    if (windowed) {
        window.Run(MaxFrames, [&](std::int64_t) {
            session.Step();
            if (session.done) world.RequestQuit();
        });
    } else {
        for (int frame = 0; frame < MaxFrames && !session.done; ++frame) {
            world.RunFrame(1.0 / 60);
            session.Step();
            // The picture is read on a worker; frames that spin would only take its processor.
            std::this_thread::yield();
        }
    }
    double peak = PeakMegabytes();
    std::filesystem::remove_all(folder);
    return session.done ? peak : -1;
}

void BM_SessionPeakMemory(benchmark::State& state) {
    double window = -1, headless = -1;
    for (auto _ : state) {
        headless = InChild([] { return RunSession(false); });
        window = InChild([] { return RunSession(true); });
    }
    if (window < 0 || headless < 0) state.SkipWithError("a session did not finish");
    state.counters["window_MB"] = window;
    state.counters["headless_MB"] = headless;
}
BENCHMARK(BM_SessionPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bytes the heap holds for fonts after every language is shaped and drawn at the screens' sizes, regular and
// bold; with the number of faces that took.
void BM_FontChainMemory(benchmark::State& state) {
    static const char* Texts[] = {"Level 12 complete! +100 coins",
                                  "第12关完成！交换两块拼图",
                                  "第12關完成！交換兩塊拼圖",
                                  "レベル12クリア！",
                                  "레벨 12 완료!",
                                  "ผ่านด่าน 12 แล้ว!",
                                  "Bölüm 12 tamamlandı!",
                                  "Hoàn thành cấp 12!",
                                  "स्तर 12 पूरा हुआ!",
                                  "Niveau 12 terminé ! « Bravo »",
                                  "Größe",
                                  "Уровень 12 пройден!",
                                  "Zażółć gęślą jaźń",
                                  "Το επίπεδο 12 ολοκληρώθηκε!",
                                  "Æbler på øen",
                                  "¿Listo? Ação"};
    double megabytes = -1, faces = -1;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) break;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            auto heap = [] {
                struct mallinfo2 m = mallinfo2();
                return static_cast<double>(m.uordblks + m.hblkhd);
            };
            double before = heap();
            double out[2] = {-1, -1};
            {
                engine::sdl::TextRenderer fonts;
                for (int px : {18, 24, 30, 36, 48, 60, 72})
                    for (bool bold : {false, true})
                        for (const char* text : Texts)
                            for (const auto& seg : fonts.Shape(text, px, bold, false))
                                SDL_FreeSurface(fonts.RenderSegment(seg, px, bold, false));
                out[0] = (heap() - before) / (1024.0 * 1024.0);
                out[1] = static_cast<double>(fonts.OpenFaces());
            }
            if (write(fds[1], out, sizeof out) != sizeof out) _exit(2);
            _exit(0);
        }
        close(fds[1]);
        double in[2] = {-1, -1};
        if (pid > 0 && read(fds[0], in, sizeof in) == sizeof in) {
            megabytes = in[0];
            faces = in[1];
        }
        close(fds[0]);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
    if (megabytes < 0) state.SkipWithError("the font run failed");
    state.counters["fonts_MB"] = megabytes;
    state.counters["open_faces"] = faces;
}
BENCHMARK(BM_FontChainMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
