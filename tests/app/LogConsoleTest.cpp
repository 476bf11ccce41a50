// The log console of test builds drawn over the game: entries in their kind's colour, filtered, wrapped.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "app/LogConsoleView.h"
#include "core/ShowLogUtil.h"
#include "engine/backend/sdl/Renderer.h"

namespace {

// Draws the log console over an offscreen frame of 1080 by 1920 and judges the result by counting
// pixels near a colour. The fixture hangs the view's Draw on the renderer as an overlay, so a
// DrawFrame call paints the console in whatever state its toggles have at that moment. Tests flip
// the toggles of the ShowLogUtil component and count again. The text renderer is shared by the
// whole suite, while renderer, console and view are new for each test.
class LogConsoleTest : public WorldTest {
protected:
    static void SetUpTestSuite() { fonts = std::make_shared<engine::sdl::TextRenderer>(); }
    static void TearDownTestSuite() { fonts.reset(); }

    LogConsoleTest() {
        renderer = engine::sdl::Renderer::CreateOffscreen(1080, 1920, fonts);
        console = World().CreateObject("ShowLogUtil")->AddComponent<ShowLogUtil>();
        renderer->AddOverlay([this](engine::sdl::Renderer& r) { view.Draw(r, *console); });
    }
    // Pixels of the frame that lean towards `c` (text is anti-aliased over the console's dark box).
    int Count(engine::Color32 c) {
        renderer->DrawFrame(World());
        engine::Bitmap b = renderer->ReadPixels();
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                engine::Color32 p = b.GetPixel(x, y);
                // A channel above 128 in the wanted colour must exceed 150 in the pixel, any other
                // must stay below 70. For Yellow (255, 235, 4) a pixel of (200, 180, 30) counts,
                // and (200, 180, 100) does not.
                auto near = [](int a, int b) { return b > 128 ? a > 150 : a < 70; };
                if (near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b)) ++n;
            }
        return n;
    }

    static inline std::shared_ptr<engine::sdl::TextRenderer> fonts;
    std::unique_ptr<engine::sdl::Renderer> renderer;
    ShowLogUtil* console = nullptr;
    app::LogConsoleView view;
};

const engine::Color32 Yellow{255, 235, 4, 255};
const engine::Color32 Red{255, 0, 0, 255};

}  // namespace

TEST_F(LogConsoleTest, EntriesShowInTheirColoursOnceOpened) {
    ASSERT_TRUE(fonts->Ready());
    engine::Logger::Warn("a warning line");
    engine::Logger::Error("an error line");
    EXPECT_EQ(Count(Yellow), 0) << "closed, only the ShowLog toggle is drawn";
    console->toggle_on = true;
    EXPECT_GT(Count(Yellow), 20);
    EXPECT_GT(Count(Red), 20);
    console->toggle_warn = false;
    EXPECT_EQ(Count(Yellow), 0) << "the Warn filter hides warnings";
    EXPECT_GT(Count(Red), 20);
    EXPECT_GT(console->contentHeight, 0);
}

TEST_F(LogConsoleTest, NothingIsDrawnWhileTheConsoleIsOff) {
    console->IsShowLog = false;
    console->toggle_on = true;
    renderer->DrawFrame(World());
    engine::Bitmap b = renderer->ReadPixels();
    // Four bytes make a pixel, so the step of 4 looks at the first channel of each one and i / 4
    // is its number.
    for (std::size_t i = 0; i < b.Data().size(); i += 4) ASSERT_EQ(b.Data()[i], 0) << "pixel " << i / 4;
}

TEST_F(LogConsoleTest, TextWrapsToTheWidth) {
    ASSERT_TRUE(fonts->Ready());
    renderer->DrawFrame(World());
    struct Case {
        std::string text;
        float width;
        // Zero means that the exact count depends on the font, and just more than two lines are
        // expected.
        std::size_t lines;
    };
    const Case cases[] = {
        {"short", 400, 1},
        {"one\ntwo\nthree", 400, 3},
        {"", 400, 1},
        {"a sentence of several words that cannot fit one narrow line", 120, 0},
        {"Averyveryverylongwordwithoutanyspaces", 60, 0},
    };
    for (const Case& c : cases) {
        auto lines = app::LogConsoleView::Wrap(*renderer, c.text, c.width, 18);
        if (c.lines)
            EXPECT_EQ(lines.size(), c.lines) << c.text;
        else
            EXPECT_GT(lines.size(), 2u) << c.text;
        std::string joined;
        for (auto& l : lines) {
            // Half a pixel of slack allows for rounding in the measured width.
            EXPECT_LE(renderer->MeasureScreenText(l, 18), c.width + 0.5f) << l;
            joined += l;
        }
        std::string flat = c.text;
        // Line feeds are used up as breaks, so they are taken out of the expected text; spaces at
        // a wrap must still be in the lines.
        std::erase(flat, '\n');
        EXPECT_EQ(joined, flat) << "nothing is lost in wrapping";
    }
}
