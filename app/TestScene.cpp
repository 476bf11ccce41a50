/*
 * Instantiates a view template and puts a counter on its root, which connects the button to the
 * label when it wakes. The count lives in the component, and Inspect reports it as "taps".
 */
#include "app/TestScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace app {

void TestSceneCounter::Awake() {
    auto* button = GetObject()->Find("BtnTap");
    auto* label = GetObject()->Find("TxtCount");
    // If either part is missing, no listener is added and the count stays 0.
    if (!button || !button->GetComponent<engine::Button>() || !label ||
        !label->GetComponent<engine::Text>()) {
        engine::Logger::Error("test_scene: missing BtnTap (Button) or TxtCount (Text)");
        return;
    }
    // The listener holds a handle, not a raw pointer: once the label is gone, taps still count but
    // nothing is written.
    engine::Handle<engine::Text> text(label->GetComponent<engine::Text>());
    button->GetComponent<engine::Button>()->onClick.AddListener([this, text] {
        ++_taps;
        if (auto* t = text.Get()) t->SetText("Taps: " + std::to_string(_taps));
    });
}

void TestSceneCounter::Inspect(nlohmann::json& out) const {
    out["taps"] = _taps;
}

engine::Object* ShowTestScene() {
    std::string error;
    engine::Object* root = engine::ViewTemplate::Instantiate("test_scene", nullptr, nullptr, &error);
    if (!root) {
        engine::Logger::Error("cannot build test_scene: " + error);
        return nullptr;
    }
    root->AddComponent<TestSceneCounter>();
    engine::EventSystem::Current();
    return root;
}

}  // namespace app
