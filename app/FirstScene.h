// app/FirstScene.h: the objects of the first scene, present from the first frame.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace app {

// Builds the scene objects that carry the build switches and the engine-driven services. The automation
// agent sits on the TestManager object, enabled exactly in test builds; it listens on `automationPort`
// (0: a free port) when that is not -1. With `startGame` the entry object is placed too, and its start runs
// the game's start-up; without it the scene stays empty for the small test scene.
void BuildFirstScene(const nlohmann::json& settings, int automationPort = -1, bool startGame = true);

}  // namespace app
