// app/main.cpp: options, settings, the backend, the first scene.
//
// A window unless --headless (or when no display can be opened). Headless runs frames of 1/60 s, paced to
// real time unless --fast or while the automation agent waits for game time. The renderer exists headless
// only when something needs pixels (--screenshot or the agent's screenshot), as an off-screen software
// surface.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <iostream>

#include "app/FirstScene.h"
#include "app/LogConsoleView.h"
#include "app/Settings.h"
#include "app/TestScene.h"
#include "core/DataFolder.h"
#include "core/ShowLogUtil.h"
#include "engine/audio/AudioService.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/backend/sdl/MixerAudioBackend.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/WindowApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Screen.h"

namespace {

engine::AutomationAgent* Agent() {
    engine::Object* o = engine::World::Current().FindByName("TestManager");
    auto* agent = o ? o->GetComponent<engine::AutomationAgent>() : nullptr;
    return agent && agent->IsActiveAndEnabled() ? agent : nullptr;
}

void AddConsole(engine::sdl::Renderer& renderer, std::shared_ptr<app::LogConsoleView> view) {
    renderer.AddOverlay(
        [view](engine::sdl::Renderer& r) {
            if (ShowLogUtil* console = ShowLogUtil::Instance()) view->Draw(r, *console);
        },
        [] {
            ShowLogUtil* console = ShowLogUtil::Instance();
            return console && console->IsShowLog;
        });
}

// SIGTERM and SIGINT end the run as a window close does: the loop stops and the quit saves what a focus loss
// saves. The signals are blocked in every thread and taken by one waiting thread, which may post safely.
void QuitOnSignals() {
    static sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    engine::World* world = &engine::World::Current();
    std::thread([world] {
        int signal = 0;
        if (sigwait(&signals, &signal) == 0) world->Post([world] { world->RequestQuit(); });
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    // Before any other thread starts, so that all of them inherit the blocked signals.
    QuitOnSignals();
    CLI::App cli{"Quilbex: a picture-swap puzzle game"};
    bool headless = false, fast = false, testScene = false;
    long long frames = -1;
    int automationPort = -1;
    std::string dataDir, screenshot;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--fast", fast, "Headless: run frames as fast as possible instead of in real time");
    cli.add_option("--frames", frames, "Stop after this many frames");
    cli.add_option("--data-dir", dataDir, "Folder for the player's data (default: $XDG_DATA_HOME/quilbex)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE when the run ends");
    cli.add_option("--automation-port", automationPort,
                   "Test builds: start the automation agent on 127.0.0.1:N (0: any free port)")
        ->check(CLI::Range(0, 65535));
    cli.add_flag("--test-scene", testScene, "Show the small test scene (view template test_scene)");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::Paths::SetPersistentDataPath(dataDir);
    // Nothing is read before the folder is known to be usable and this process is its only user.
    if (std::string error; !DataFolder::Prepare(error) || !DataFolder::Lock(error)) {
        engine::Logger::Error(error);
        std::cerr << "quilbex: " << error << "\n";
        return 1;
    }
    auto settings = app::LoadSettings();

    // Layout measures with the real fonts in every mode, so that headless runs lay out as the window does.
    auto fonts = std::make_shared<engine::sdl::TextRenderer>();
    engine::FontMetrics::Install(std::make_shared<engine::sdl::ChainFontMetrics>(fonts));
    auto console = std::make_shared<app::LogConsoleView>();

    engine::sdl::WindowApp window;
    bool windowed = !headless && window.Open({}, fonts);
    if (!headless && !windowed) engine::Logger::Warn("no window could be opened; running headless");
    if (windowed) {
        if (auto audio = engine::sdl::MixerAudioBackend::Open())
            engine::AudioService::Instance().SetBackend(audio);
    } else {
        engine::Logger::Info("headless: no audio device opened");
    }

    app::BuildFirstScene(settings, automationPort, !testScene);
    if (automationPort >= 0) {
        auto* agent = Agent();
        if (!agent) {
            engine::Logger::Warn("the automation agent is off in production builds");
        } else if (agent->Port() == 0) {
            // Whoever asked for the agent is waiting for it; running on without it would leave them hanging.
            engine::Logger::Error("the automation agent could not listen on port " +
                                  std::to_string(automationPort));
            return 2;
        }
    }
    if (testScene) app::ShowTestScene();

    std::unique_ptr<engine::sdl::Renderer> offscreen;
    auto renderer = [&]() -> engine::sdl::Renderer* {
        if (windowed) return &window.GetRenderer();
        if (!offscreen) {
            offscreen = engine::sdl::Renderer::CreateOffscreen(engine::Screen::Width(),
                                                               engine::Screen::Height(), fonts);
            if (offscreen) AddConsole(*offscreen, console);
        }
        return offscreen.get();
    };
    if (windowed) AddConsole(window.GetRenderer(), console);
    if (auto* agent = Agent())
        agent->SetScreenshotHandler([&](const std::string& path, std::string& error) {
            auto* r = renderer();
            if (!r) {
                error = "no renderer";
                return false;
            }
            return r->Screenshot(engine::World::Current(), path, error);
        });

    auto& world = engine::World::Current();
    if (windowed) {
        window.Run(frames);
    } else {
        // The agent's waits for game time run unpaced.
        engine::HeadlessApp().Run(frames, [&] {
            auto* agent = Agent();
            return !fast && !(agent && agent->Busy());
        });
    }

    int status = 0;
    if (!screenshot.empty()) {
        std::string error;
        auto* r = renderer();
        if (!r || !r->Screenshot(world, screenshot, error)) {
            engine::Logger::Error("screenshot failed: " + (r ? error : std::string("no renderer")));
            status = 1;
        }
    }
    world.NotifyQuit();
    return status;
}
