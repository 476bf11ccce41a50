// app/FirstScene.h: the objects of the first scene, present from the first frame.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace app {

// Builds the scene objects that carry the build switches and the engine-driven services.
void BuildFirstScene(const nlohmann::json& settings);

}  // namespace app
