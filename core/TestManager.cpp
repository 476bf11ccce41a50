/*
 * Holds the switches of a build, seeded from build options and then overridden by a JSON object.
 * ShowLogs takes effect when ShowLogCheck copies it to the framework level and the engine logger.
 * The per-frame update turns a press of A into the OnKeyA callback unless a text field has focus.
 */
#include "core/TestManager.h"

#include <nlohmann/json.hpp>

#include "core/BrynLog.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"

namespace {
// Indexed by the number of GLanguage, so the order must match that enum: index 3 is "Japanese".
// ApplySettings uses a literal 25 for the length, which must change together with this table.
const char* const LanguageNames[] = {"English",    "Chinese",   "ChineseTraditional",
                                     "Japanese",   "Korean",    "Indonesian",
                                     "Malay",      "Thai",      "Turkish",
                                     "Vietnamese", "Hindi",     "French",
                                     "German",     "Romansh",   "Russian",
                                     "Polish",     "Italian",   "Swedish",
                                     "Dutch",      "Finnish",   "Danish",
                                     "Greek",      "Norwegian", "Portuguese",
                                     "Spanish"};
}

TestManager::TestManager()
    : Product(QUILBEX_PRODUCT), NetProduct(QUILBEX_NET_PRODUCT), ShowLogs(QUILBEX_SHOW_LOGS) {}

bool TestManager::IsTestBuild() {
    auto* test = Instance();
    return test ? !test->Product : !QUILBEX_PRODUCT;
}

void TestManager::RegisterInstance() {
    BrynMonoSingleton<TestManager>::RegisterInstance();
    // Product is read once here; a later change to it is not passed on to the tweens.
    engine::Tweens::SetSafeMode(Product);
}

void TestManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::A)) return;
    // No event system, no selection, or a selection without a focused input field lets the key
    // through to OnKeyA.
    if (auto* events = engine::EventSystem::Current())
        if (auto* selected = events->CurrentSelected())
            if (auto* field = selected->GetComponent<engine::InputField>(); field && field->IsFocused())
                return;
    if (OnKeyA) OnKeyA();
}

void TestManager::ShowLogCheck() {
    FrameworkLogLevel = ShowLogs ? 4 : 0;
    engine::Logger::SetEnabled(ShowLogs);
}

void TestManager::ApplySettings(const nlohmann::json& s) {
    if (!s.is_object()) return;
    auto flag = [&](const char* key, bool& field) {
        // An absent key keeps the field's value, so a partial object changes just what it names.
        // The test must come before s[key], because a const JSON object may not be indexed with a
        // missing key.
        if (!s.contains(key)) return;
        if (s[key].is_boolean())
            field = s[key].get<bool>();
        else
            BrynLog::StaticLogError("TestManager", "switch {0} is not true or false; kept {1}", key, field);
    };
    flag("ShowAd", ShowAd);
    flag("AutoSkipAd", AutoSkipAd);
    flag("ShowLocalAd", ShowLocalAd);
    flag("UseTestConfig", UseTestConfig);
    flag("UsePhoneDate", UsePhoneDate);
    if (s.contains("Language")) {
        const auto& v = s["Language"];
        bool ok = false;
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 25) {
            Language = static_cast<GLanguage>(v.get<int>());
            ok = true;
        } else if (v.is_string()) {
            // Names match exactly, case included: "english" is refused and the old language stays.
            for (int i = 0; i < 25; ++i)
                if (v.get<std::string>() == LanguageNames[i]) {
                    Language = static_cast<GLanguage>(i);
                    ok = true;
                }
        }
        if (!ok)
            BrynLog::StaticLogError("TestManager", "unknown language {0}; kept {1}", v.dump(),
                                    static_cast<int>(Language));
    }
}
