// The window turns SDL's events into the engine's: pointer, keys, text, focus, pause and quit.
// Runs on SDL's dummy video driver, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "WorldTest.h"
#include "engine/backend/sdl/WindowApp.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace {

// Records focus and pause callbacks as words in the order they arrive, so one comparison checks
// both the order and the absence of extras.
class LifeProbe : public engine::Component {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool pause) override { seen.push_back(pause ? "pause" : "resume"); }
};

class WindowAppTest : public WorldTest {
protected:
    void SetUp() override {
        // The driver must be chosen before the window opens. The final 1 replaces a value already
        // set, so no real window appears.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!window.Open({})) GTEST_SKIP() << "SDL's dummy video driver is not available";
        probe = World().CreateObject("Probe")->AddComponent<LifeProbe>();
        // Input is global, so whatever earlier tests or the opening of the window left there is
        // dropped before the test sends its own events.
        engine::Input::Reset();
    }
    // The window may have changed the global screen size, so it is set back for later tests.
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }
    static SDL_Event WindowEvent(Uint8 what) {
        // The event starts out all zero, so the fields a test does not set have a known value.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    engine::sdl::WindowApp window;
    LifeProbe* probe = nullptr;
};

}  // namespace

TEST_F(WindowAppTest, KeepsThePortraitProportion) {
    float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // Width and height are whole pixels, so the ratio can miss 0.5625 by a little.
    EXPECT_NEAR(aspect, 1080.0f / 1920.0f, 0.01f);
}

TEST_F(WindowAppTest, FocusMinimiseAndCloseReachTheApp) {
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Minimising twice must pause only once: the list below holds a single "pause".
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
    EXPECT_FALSE(World().QuitRequested());
    // Closing the window only asks the world to quit; the flag is false just before and true
    // after.
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(World().QuitRequested());
}

TEST_F(WindowAppTest, TheMouseIsThePointerWithTheOriginBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    window.HandleEvent(e);
    std::string typed;
    // Events wait in Input until a frame begins, and BeginFrame hands over the pointer samples
    // gathered since.
    auto samples = engine::Input::BeginFrame(typed);
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(samples.back().down);
    EXPECT_NEAR(samples.back().position.x, 10, 2);
    // SDL measures y from the top, so 20 down becomes the height less 20.
    EXPECT_NEAR(samples.back().position.y, engine::Screen::Height() - 20, 2);

    // The same event is sent again with only its type changed, so button and position stay as they
    // were.
    e.type = SDL_MOUSEBUTTONUP;
    window.HandleEvent(e);
    samples = engine::Input::BeginFrame(typed);
    EXPECT_FALSE(samples.back().down);
}

TEST_F(WindowAppTest, KeysAndTypedTextGoToInput) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    window.HandleEvent(e);
    // The repeat uses another key than the real press, so a repeat wrongly taken as a press would
    // show up as B.
    e.key.repeat = 1;
    e.key.keysym.sym = SDLK_b;
    window.HandleEvent(e);  // a held key's repeats are not new presses
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text field is a fixed array inside the event; snprintf keeps within its size and ends it
    // with a zero. The letter takes two bytes in UTF-8 and must come through whole.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "é");
    window.HandleEvent(t);
    std::string typed;
    // The key states below belong to the frame that this call begins, and typed receives its text.
    engine::Input::BeginFrame(typed);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::A));
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::B));
    EXPECT_EQ(typed, "é");
}
