// app/FirstScene.h: the objects of the first scene, present from the first frame.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class AutomationAgent;
namespace sdl {
class Renderer;
}
}  // namespace engine

namespace app {

struct SceneOptions {
    int automationPort = -1;                   // -1: the agent does not listen
    engine::sdl::Renderer* renderer = nullptr;  // for the agent's screenshots; may be null
};

// Builds the scene objects that carry the build switches, the engine-driven services, the platform receivers
// and the entry object. Returns the automation agent in test builds, else null.
engine::AutomationAgent* BuildFirstScene(const nlohmann::json& settings, const SceneOptions& options = {});

}  // namespace app
