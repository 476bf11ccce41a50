// The automation agent's commands, run in-process on the main thread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "WorldTest.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"

using namespace engine;
using nlohmann::json;

namespace {

// Feeds JSON command lines to an AutomationAgent in a small UI scene and compares each reply with
// what the scene's components saw. The fixture builds a canvas with one button and adds the agent;
// Run passes a line to Execute and steps frames until the reply callback fires. Refusals and
// commands such as tree, focus and quit reply inside Execute, so they run with zero frames, while
// gestures and waits need frames to play. Tests share state through the click counter, the static
// Input and the probes, whose records show which callbacks really arrived.
class FocusProbe : public Component {
public:
    std::vector<bool> seen;

protected:
    void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
};

// Records the drag events it gets and where the pointer was.
class DragProbe : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    // Counters rather than flags, so a drag that begins or ends twice fails a test as surely as
    // one that never does.
    int begun = 0, ended = 0;
    // OnBeginDrag leaves this alone, so it holds the position of the latest drag update or of the
    // release.
    Vector2 last;

    void OnBeginDrag(PointerEventData&) override { ++begun; }
    void OnDrag(PointerEventData& e) override { last = e.position; }
    void OnEndDrag(PointerEventData& e) override {
        ++ended;
        last = e.position;
    }
};

class AgentCommandTest : public WorldTest {
protected:
    AgentCommandTest() {
        // The button has a size but no position, so it sits in the middle of the 1080 by 1920
        // screen and its hit point is (540, 960). The label opts out of raycasts so that a pointer
        // there meets the button's own Image. Its markup lets the tree test tell the raw text from
        // the displayed one.
        json scene = {{"name", "UI"},
                      {"components",
                       {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}, {{"type", "GraphicRaycaster"}}}},
                      {"children",
                       {{{"name", "Btn"},
                         {"rect", {{"sizeDelta", {200, 100}}}},
                         {"components", {{{"type", "Image"}, {"color", "#FF0000FF"}}, {{"type", "Button"}}}},
                         {"children",
                          {{{"name", "Label"},
                            {"components",
                             {{{"type", "Text"}, {"text", "<b>Go</b>"}, {"raycastTarget", false}}}}}}}}}}};
        std::string error;
        ui = ViewTemplate::Build(scene, nullptr, nullptr, &error);
        // A fatal gtest assertion cannot be used in a constructor, so a failed build is reported
        // here with the builder's message.
        EXPECT_NE(ui, nullptr) << error;
        ui->Find("Btn")->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        EventSystem::Current();
        agent = World().CreateObject("Agent")->AddComponent<AutomationAgent>();
    }
    // Runs a command; the reply, if it came within `frames` frames.
    std::optional<json> Run(const std::string& line, int frames = 0) {
        // Shared with the callback because the agent may keep it after this function returns. When
        // the frames run out first, the caller gets an empty optional, and a late reply still
        // writes to live memory.
        auto reply = std::make_shared<std::optional<json>>();
        agent->Execute(line, [reply](const json& j) { *reply = j; });
        // The reply is tested before every frame, so an immediate one costs no frame. The loop
        // also stops right after the frame that brought the reply, which lets callers read Input
        // as that frame left it.
        for (int i = 0; i < frames && !reply->has_value(); ++i) Frames(1);
        return *reply;
    }

    Object* ui = nullptr;
    AutomationAgent* agent = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(AgentCommandTest, TreeShowsPathsRectsTextsAndComponentProperties) {
    auto reply = Run(R"({"cmd":"tree"})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["ok"]);
    // These point into the reply's own array, so the reply must stay alive and unchanged while
    // they are used.
    const json* button = nullptr;
    const json* label = nullptr;
    for (const json& o : (*reply)["objects"]) {
        if (o["path"] == "UI/Btn") button = &o;
        if (o["path"] == "UI/Btn/Label") label = &o;
    }
    ASSERT_TRUE(button && label);
    EXPECT_EQ((*button)["name"], "Btn");
    EXPECT_EQ((*button)["active"], true);
    // Left, bottom, width and height: 540 - 200 / 2 = 440 and 960 - 100 / 2 = 910.
    EXPECT_EQ((*button)["rect"], json({440, 910, 200, 100}));
    EXPECT_EQ((*button)["components"]["Image"]["color"], json({1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ((*label)["text"], "Go") << "the text as the player reads it";
}

TEST_F(AgentCommandTest, TapRepliesOnceTheClickIsHandled) {
    auto byPath = Run(R"({"cmd":"tap","path":"UI/Btn"})");
    EXPECT_FALSE(byPath) << "no reply before the gesture has played";
    EXPECT_TRUE(agent->Busy());
    // Enough frames for the press, the release and the emptying of the queue. The reply lands in
    // the slot that Run has already given up reading.
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(agent->Busy());

    auto byPosition = Run(R"({"cmd":"tap","x":540,"y":960})", 5);
    ASSERT_TRUE(byPosition);
    EXPECT_TRUE((*byPosition)["ok"]);
    EXPECT_EQ(clicks, 2);
    // The button covers x 440 to 640 and y 910 to 1010, so (10, 10) misses it. A reply must still
    // come, or a client would wait forever.
    auto missed = Run(R"({"cmd":"tap","x":10,"y":10})", 5);
    ASSERT_TRUE(missed);
    EXPECT_EQ(clicks, 2) << "a tap beside the button clicks nothing";
}

TEST_F(AgentCommandTest, DragEndsWhereItWasSent) {
    // A tenth of a second is about six frames at 60 a second; the limit of 30 only bounds a
    // failure.
    auto reply = Run(R"({"cmd":"drag","from":"UI/Btn","to":[100,100],"seconds":0.1})", 30);
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["ok"]);
    EXPECT_EQ(EventSystem::Current()->Pointer().position, Vector2(100, 100));
    EXPECT_EQ(clicks, 0) << "released away from the button";
}

TEST_F(AgentCommandTest, PressMoveAndReleaseHoldADragAcrossCommands) {
    // Sits on the same object as the Button, so one gesture can be checked both as a drag and as a
    // click.
    auto* probe = ui->Find("Btn")->AddComponent<DragProbe>();
    auto pressed = Run(R"({"cmd":"press","path":"UI/Btn"})", 5);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE((*pressed)["ok"]) << pressed->dump();
    EXPECT_TRUE(Input::GetPointer());

    auto moved = Run(R"({"cmd":"move","to":[300,700],"seconds":0.1})", 30);
    ASSERT_TRUE(moved);
    EXPECT_TRUE((*moved)["ok"]) << moved->dump();
    EXPECT_EQ(probe->begun, 1);
    EXPECT_EQ(probe->last, Vector2(300, 700)) << "the reply comes once the last position is handled";
    // Held between commands: frames pass and the drag goes on, as it would under a screenshot.
    Frames(10);
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(probe->ended, 0);
    // Busy is about commands still playing, not about the pointer: a finished press leaves it
    // false although the pointer stays down.
    EXPECT_FALSE(agent->Busy());

    // Zero seconds jumps straight to the target, yet frames are allowed because the new position
    // still has to be handled before the reply.
    ASSERT_TRUE(Run(R"({"cmd":"move","to":"UI/Btn","seconds":0})", 5));
    EXPECT_EQ(probe->last, Vector2(540, 960)) << "a path moves to the object's hit point";
    // Leaves the button again, so that the release below falls outside it and the click count can
    // stay at zero.
    ASSERT_TRUE(Run(R"({"cmd":"move","to":[200,300],"seconds":0})", 5));
    auto released = Run(R"({"cmd":"release"})", 5);
    ASSERT_TRUE(released);
    EXPECT_TRUE((*released)["ok"]);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(probe->ended, 1);
    EXPECT_EQ(probe->last, Vector2(200, 300)) << "released where the last move went";
    EXPECT_EQ(clicks, 0) << "released away from the button";

    // A press and a release in place are a click.
    ASSERT_TRUE(Run(R"({"cmd":"press","x":540,"y":960})", 5));
    EXPECT_EQ(clicks, 0) << "nothing is clicked before the release";
    ASSERT_TRUE(Run(R"({"cmd":"release"})", 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(AgentCommandTest, AHeldPointerRefusesOtherGesturesUntilReleased) {
    // Pressed on an empty spot, so a click counted later could only come from one of the commands
    // that should be refused.
    ASSERT_TRUE(Run(R"({"cmd":"press","x":100,"y":100})", 5));
    for (const char* line : {R"({"cmd":"press","x":540,"y":960})", R"({"cmd":"tap","x":540,"y":960})",
                             R"({"cmd":"drag","from":[540,960],"to":[10,10]})"}) {
        // With no frames to run, a reply proves the command was turned down inside Execute and not
        // queued.
        auto reply = Run(line);
        ASSERT_TRUE(reply) << line << ": refused at once";
        EXPECT_FALSE((*reply)["ok"]) << line;
    }
    // Gives a gesture that was queued despite its refusal the time to play and show up in the
    // click count.
    Frames(3);
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(Run(R"({"cmd":"release"})", 5));
    auto tap = Run(R"({"cmd":"tap","x":540,"y":960})", 5);
    ASSERT_TRUE(tap);
    EXPECT_TRUE((*tap)["ok"]);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AgentCommandTest, APressQueuedBehindATapWaitsForIt) {
    // The empty reply is ignored on purpose: no frame has run, so the tap is still pending when
    // the press arrives. A pending tap makes the press wait, whereas a held pointer makes it fail.
    Run(R"({"cmd":"tap","x":540,"y":960})");
    auto reply = Run(R"({"cmd":"press","x":540,"y":960})", 10);
    ASSERT_TRUE(reply);
    EXPECT_EQ(clicks, 1) << "the tap played whole before the press";
    EXPECT_TRUE(Input::GetPointer());
}

TEST_F(AgentCommandTest, AClientThatGoesAwayLetsTheHeldPointerGo) {
    auto* probe = ui->Find("Btn")->AddComponent<DragProbe>();
    ASSERT_TRUE(Run(R"({"cmd":"press","path":"UI/Btn"})", 5));
    ASSERT_TRUE(Run(R"({"cmd":"move","to":[300,700],"seconds":0})", 5));
    // Plays the part of a client going away in mid-drag. The release still travels through the
    // input frames, so the drag ends with a proper OnEndDrag.
    agent->DropPending();
    Frames(2);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(probe->ended, 1);
    // A hold left over from before would get this press refused, as in the held pointer test.
    auto again = Run(R"({"cmd":"press","x":540,"y":960})", 5);
    ASSERT_TRUE(again);
    EXPECT_TRUE((*again)["ok"]) << "the next client may press";
}

TEST_F(AgentCommandTest, WaitRepliesAfterThatMuchGameTime) {
    World().Time().timeScale = 2;
    auto reply = std::make_shared<std::optional<json>>();
    // Calls Execute directly because the exact frame matters. Each frame adds 2 / 60 s of game
    // time, so 0.5 s is reached on frame 15 and not on frame 14.
    agent->Execute(R"({"cmd":"wait","seconds":0.5})", [reply](const json& j) { *reply = j; });
    Frames(14);
    EXPECT_FALSE(reply->has_value()) << "14 frames at double speed are 0.47 s of game time";
    Frames(1);
    EXPECT_TRUE(reply->has_value());
}

TEST_F(AgentCommandTest, KeyIsDownInOneFrameAndUpInTheNext) {
    agent->Execute(R"({"cmd":"key","key":"A"})", [](const json&) {});
    // The down and up states last one frame each, so Input has to be read after every single step.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(agent->Busy());
}

TEST_F(AgentCommandTest, FocusReachesComponents) {
    auto* probe = ui->AddComponent<FocusProbe>();
    Run(R"({"cmd":"focus","focus":false})");
    Run(R"({"cmd":"focus","focus":true})");
    // Comparing the whole list catches a lost, repeated or swapped notification.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
}

TEST_F(AgentCommandTest, ScreenshotsGoIntoTheFolderUnderThePeersName) {
    std::string written;
    agent->SetScreenshotFolder(::testing::TempDir() + "shots");
    // Takes the place of the real drawing code: it writes to whatever path the agent hands it and
    // reports success. It captures locals by reference, so it must not be called after this test
    // ends.
    agent->SetScreenshotHandler([&](const std::string& path, std::string&) {
        written = path;
        std::ofstream(path) << "picture";
        return true;
    });
    auto reply = Run(R"({"cmd":"screenshot","file":"one.png"})");
    ASSERT_TRUE(reply);
    const std::string file = (*reply)["file"];
    EXPECT_TRUE(file.ends_with("shots/one.png")) << file;
    // Drawn beside the name, then moved onto it.
    EXPECT_EQ(std::filesystem::path(written).parent_path(), std::filesystem::path(file).parent_path());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture");
    // Together with the content check, this shows the picture was moved and no temporary file
    // stays behind.
    EXPECT_FALSE(std::filesystem::exists(written));
}

TEST_F(AgentCommandTest, QuitRepliesThenAsksTheWorldToQuit) {
    auto reply = Run(R"({"cmd":"quit"})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE((*reply)["ok"]);
    EXPECT_TRUE(World().QuitRequested());
}

TEST_F(AgentCommandTest, BadCommandsGetAnErrorAndChangeNothing) {
    // Fails the test if it is called at all, so a bad file name has to be refused before anything
    // is drawn.
    agent->SetScreenshotHandler([](const std::string&, std::string&) {
        ADD_FAILURE() << "no file may be written for a refused name";
        return true;
    });
    const char* bad[] = {
        "not json",
        R"([1,2])",
        R"({"command":"tree"})",
        R"({"cmd":"fly"})",
        R"({"cmd":"tap"})",
        R"({"cmd":"tap","path":"UI/Nope"})",
        R"({"cmd":"tap","x":"left","y":3})",
        R"({"cmd":"drag","from":[1,2]})",
        R"({"cmd":"drag","from":[1,2],"to":[3,4],"seconds":-1})",
        R"({"cmd":"press"})",
        R"({"cmd":"press","path":"UI/Nope"})",
        R"({"cmd":"move","to":[3,4]})",
        R"({"cmd":"release"})",
        R"({"cmd":"key","key":"NoSuchKey"})",
        R"({"cmd":"focus","focus":"yes"})",
        R"({"cmd":"wait","seconds":-1})",
        R"({"cmd":"wait"})",
        R"({"cmd":"screenshot","file":"../escape.png"})",
        R"({"cmd":"screenshot","file":"/tmp/escape.png"})",
        R"({"cmd":"screenshot","file":""})",
        R"({"cmd":"screenshot"})",
    };
    // All lines run against one agent, so their order matters: the bad presses come before move
    // and release, which would succeed if a failed press had left the pointer held.
    for (const char* line : bad) {
        auto reply = Run(line);
        ASSERT_TRUE(reply) << line;
        EXPECT_FALSE((*reply)["ok"]) << line;
        EXPECT_TRUE((*reply)["error"].is_string()) << line;
    }
    Frames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(agent->Busy());
    EXPECT_FALSE(World().QuitRequested());
}

TEST_F(AgentCommandTest, ListensOnLoopbackOnlyWhileEnabled) {
    // Port 0 asks the system for a free port, and once the agent listens, Port() gives the number
    // it got. While disabled it reads 0.
    agent->SetPort(0);
    agent->SetEnabled(false);
    EXPECT_EQ(agent->Port(), 0);
    agent->SetEnabled(true);
    ASSERT_GT(agent->Port(), 0);
    // The kernel's table of listening sockets names the address: 127.0.0.1 is 0100007F.
    char wanted[32];
    // The table prints ports as four upper-case hex digits, so port 8080 would be sought as
    // 0100007F:1F90.
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", agent->Port());
    std::ifstream table("/proc/net/tcp");
    std::string all((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(wanted), std::string::npos) << "bound to loopback";
    agent->SetEnabled(false);
    EXPECT_EQ(agent->Port(), 0) << "disabling stops the listener";
}
