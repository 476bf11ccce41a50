// app/main.cpp: options, settings, the backend, the first scene.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/FirstScene.h"
#include "app/Settings.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    CLI::App cli{"Quilbex: a picture-swap puzzle game"};
    bool headless = false, fast = false;
    long long frames = -1;
    std::string dataDir;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--fast", fast, "Headless: run frames as fast as possible instead of in real time");
    cli.add_option("--frames", frames, "Stop after this many frames");
    cli.add_option("--data-dir", dataDir, "Folder for the player's data (default: $XDG_DATA_HOME/quilbex)");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::Paths::SetPersistentDataPath(dataDir);
    auto settings = app::LoadSettings();
    app::BuildFirstScene(settings);

    if (!headless) {
        engine::Logger::Warn("this build has no window yet; running headless");
    }
    engine::HeadlessApp runner;
    runner.Run(frames, !fast);
    engine::World::Current().NotifyQuit();
    return 0;
}
