// The agent's text command types into the focused input field as the keyboard would, without key presses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "WorldTest.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/InputField.h"

using namespace engine;
using nlohmann::json;

namespace {

// Sends the text command to a scene with a single input field and checks both the field's content
// and the reply. The fixture builds the scene and the agent, and Run steps frames until the reply
// comes or the limit is reached. Focus is left to each test, since the command itself names no
// field.
class AgentText : public WorldTest {
protected:
    AgentText() {
        json scene = {{"name", "UI"},
                      {"components",
                       {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}, {{"type", "GraphicRaycaster"}}}},
                      {"children",
                       {{{"name", "Field"},
                         {"rect", {{"sizeDelta", {400, 100}}}},
                         {"components", {{{"type", "Image"}}, {{"type", "InputField"}}}}}}}};
        std::string error;
        ui = ViewTemplate::Build(scene, nullptr, nullptr, &error);
        EXPECT_NE(ui, nullptr) << error;
        EventSystem::Current();
        agent = World().CreateObject("Agent")->AddComponent<AutomationAgent>();
        field = ui->Find("Field")->GetComponent<InputField>();
    }
    std::optional<json> Run(const std::string& line, int frames) {
        // Owned jointly with the callback, which may outlive this call if the frames run out.
        auto reply = std::make_shared<std::optional<json>>();
        agent->Execute(line, [reply](const json& j) { *reply = j; });
        for (int i = 0; i < frames && !reply->has_value(); ++i) Frames(1);
        return *reply;
    }
    Object* ui = nullptr;
    AutomationAgent* agent = nullptr;
    InputField* field = nullptr;
};

TEST_F(AgentText, TypesIntoTheFocusedFieldBeforeItReplies) {
    // Has to come before the command, which types into whichever field has the focus.
    field->ActivateInputField();
    auto reply = Run(R"({"cmd":"text","text":"Aha, ümlaut"})", 5);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->value("ok", false)) << reply->dump();
    // The ü takes two bytes in UTF-8, so this also catches text that is split or cut by bytes.
    EXPECT_EQ(field->GetText(), "Aha, ümlaut");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "typed text presses no key";
}

TEST_F(AgentText, WithoutATextItFails) {
    auto reply = Run(R"({"cmd":"text","text":5})", 1);
    ASSERT_TRUE(reply.has_value());
    // The default is the opposite of what is expected, so a reply without "ok" fails too.
    EXPECT_FALSE(reply->value("ok", true));
    EXPECT_TRUE(reply->contains("error"));
}

}  // namespace
