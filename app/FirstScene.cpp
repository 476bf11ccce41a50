#include "app/FirstScene.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/MonoService.h"
#include "core/ShowLogUtil.h"
#include "core/TestManager.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/core/World.h"

namespace app {

namespace {
// Scene objects are made inactive, their switches set, then activated: that is when they wake.
template <class T>
T* Place(const char* name) {
    auto& world = engine::World::Current();
    auto* obj = world.CreateObject(name);
    obj->SetActive(false);
    auto* c = obj->AddComponent<T>();
    c->IsPersistence = true;
    return c;
}
}  // namespace

void BuildFirstScene(const nlohmann::json& settings, int automationPort) {
    auto* test = Place<TestManager>("TestManager");
    if (settings.contains("TestManager")) test->ApplySettings(settings["TestManager"]);
    auto* agent = test->GetObject()->AddComponent<engine::AutomationAgent>();
    agent->SetPort(automationPort);
    agent->SetEnabled(!test->Product);
    test->GetObject()->SetActive(true);
    test->ShowLogCheck();
    // After the build switches: MAIN_URL follows NetProduct.
    GameConfig::ApplySettings(
        settings.contains("GameConfig") ? settings["GameConfig"] : nlohmann::json::object(),
        test->NetProduct);

    auto& world = engine::World::Current();
    auto* loomObj = world.CreateObject("Loom");
    loomObj->AddComponent<Loom>();
    world.DontDestroyOnLoad(loomObj);

    for (auto* c : {static_cast<engine::Component*>(Place<MonoService>("MonoService")),
                    static_cast<engine::Component*>(Place<ShowLogUtil>("ShowLogUtil"))})
        c->GetObject()->SetActive(true);
}

}  // namespace app
