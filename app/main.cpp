// app/main.cpp: options, settings, the backend, the first scene.
#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/FirstScene.h"
#include "app/Settings.h"
#include "engine/audio/AudioService.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/backend/sdl/MixerAudioBackend.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/WindowApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace {
bool WriteScreenshot(engine::sdl::Renderer& renderer, const std::string& file) {
    std::string error;
    if (!renderer.Screenshot(engine::World::Current(), file, error)) {
        engine::Logger::Error("screenshot " + file + " failed: " + error);
        return false;
    }
    engine::Logger::Info("screenshot written to " + std::filesystem::absolute(file).string());
    return true;
}

// Headless frames of 1/60 s, paced to real time unless `fast`, or while the automation agent waits on game time.
std::int64_t RunHeadless(std::int64_t maxFrames, bool fast, engine::AutomationAgent* agent) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto frame = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(engine::HeadlessApp::FrameSeconds));
    engine::HeadlessApp app;
    std::int64_t count = 0;
    auto& world = engine::World::Current();
    while (!world.QuitRequested() && (maxFrames < 0 || count < maxFrames)) {
        app.RunFrames(1);
        ++count;
        next += frame;
        if (fast || (agent && agent->Busy()))
            next = clock::now();
        else
            std::this_thread::sleep_until(next);
    }
    return count;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quilbex: a picture-swap puzzle game"};
    bool headless = false, fast = false;
    long long frames = -1;
    int automationPort = -1;
    std::string dataDir, screenshot;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--fast", fast, "Headless: run frames as fast as possible instead of in real time");
    cli.add_option("--frames", frames, "Stop after this many frames");
    cli.add_option("--data-dir", dataDir, "Folder for the player's data (default: $XDG_DATA_HOME/quilbex)");
    cli.add_option("--automation-port", automationPort,
                   "Test builds: listen for the automation agent on this loopback port (0: any free port)");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the screen to this file when the run ends");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::Paths::SetPersistentDataPath(dataDir);
    auto settings = app::LoadSettings();

    std::unique_ptr<engine::sdl::WindowApp> window;
    std::unique_ptr<engine::sdl::Renderer> offscreen;
    if (!headless) {
        window = std::make_unique<engine::sdl::WindowApp>();
        if (!window->Open({})) {
            engine::Logger::Warn("no window could be opened; running headless");
            window.reset();
        } else if (auto audio = engine::sdl::MixerAudioBackend::Open()) {
            engine::AudioService::Instance().SetBackend(audio);
        }
    }
    engine::sdl::Renderer* renderer = window ? &window->GetRenderer() : nullptr;
    if (!renderer && (!screenshot.empty() || automationPort >= 0)) {
        offscreen = engine::sdl::Renderer::CreateOffscreen(1080, 1920);
        renderer = offscreen.get();
    }

    app::SceneOptions options;
    options.automationPort = automationPort;
    options.renderer = renderer;
    auto* agent = app::BuildFirstScene(settings, options);
    if (agent && automationPort >= 0) std::cout << "automation port " << agent->Port() << std::endl;

    if (window)
        window->Run(frames);
    else
        RunHeadless(frames, fast, agent);
    if (!screenshot.empty() && renderer) WriteScreenshot(*renderer, screenshot);
    engine::World::Current().NotifyQuit();
    return 0;
}
