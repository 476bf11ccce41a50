// A still screen keeps the frame it shows: the renderer redraws only when something that draws has changed,
// and then draws the change.
#include <gtest/gtest.h>

#include <functional>

#include "WorldTest.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/gfx/Material.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int Size = 100;

// What a change may touch. The world owns the objects behind the raw pointers, while texture and
// material are shared so that a test can edit them after the image has taken them.
struct Board {
    Object* root = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
};

// A single edit that must cause a redraw. The name becomes part of the test's name, so it holds
// letters only.
struct Change {
    const char* name;
    std::function<void(Board&, sdl::Renderer&)> apply;
};

// Each entry makes its change in the way game code would. Position, size and scale are plain
// fields written without a setter, so the renderer has to find such changes by itself. The running
// tween, live particle and shown overlay stand for things that keep a screen moving.
const Change Changes[] = {
    {"MovedByAField", [](Board& b, sdl::Renderer&) { b.image->Transform().anchoredPosition.x += 3; }},
    {"Resized",
     [](Board& b, sdl::Renderer&) {
         b.image->Transform().sizeDelta = {10, 10};
     }},
    {"Scaled",
     [](Board& b, sdl::Renderer&) {
         b.image->Transform().localScale = {0.5f, 0.5f, 1};
     }},
    {"Recoloured",
     [](Board& b, sdl::Renderer&) {
         b.image->SetColor({0, 1, 0, 1});
     }},
    {"NewText", [](Board& b, sdl::Renderer&) { b.text->SetText("Level 2"); }},
    {"Hidden", [](Board& b, sdl::Renderer&) { b.image->GetObject()->SetActive(false); }},
    {"Disabled", [](Board& b, sdl::Renderer&) { b.image->SetEnabled(false); }},
    {"NewChild", [](Board& b, sdl::Renderer&) { b.root->CreateChild("More")->AddComponent<Image>(); }},
    {"TexturePixelsChanged",
     [](Board& b, sdl::Renderer&) {
         b.texture->MutablePixels().SetPixel(0, 0, {1, 2, 3, 255});
         // The image keeps the same texture object, so the redraw must come from the changed
         // pixels.
         b.texture->Apply();
     }},
    {"MaterialProperty", [](Board& b, sdl::Renderer&) { b.material->SetFloat("_Amount", 0.5f); }},
    {"GroupAlpha", [](Board& b, sdl::Renderer&) { b.root->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
    {"SortingOrder", [](Board& b, sdl::Renderer&) { b.root->GetComponent<Canvas>()->SetSortingOrder(3); }},
    {"RunningTween", [](Board&, sdl::Renderer&) { Tweens::Value(0.0f, 1.0f, 10.0, [](float) {}); }},
    {"LiveParticle",
     [](Board& b, sdl::Renderer&) {
         auto* ps = b.root->CreateChild("Fx")->AddComponent<ParticleSystem>();
         // Only the one emitted particle should live, and its 10 s lifetime keeps it alive well
         // past the frame under test.
         ps->playOnAwake = false;
         ps->startLifetime = 10;
         ps->Emit(1);
     }},
    {"OverlayShowing", [](Board&, sdl::Renderer& r) { r.AddOverlay([](sdl::Renderer&) {}); }},
    {"ScreenResized", [](Board&, sdl::Renderer&) { Screen::SetSize(Size, Size / 2); }},
};

// Builds a small board of a red picture and a label. The tests that take no parameter share this
// fixture and must not call GetParam.
class StillFrame : public WorldTest, public ::testing::WithParamInterface<Change> {
protected:
    static void SetUpTestSuite() { fonts = std::make_shared<sdl::TextRenderer>(); }
    static void TearDownTestSuite() { fonts.reset(); }

    StillFrame() {
        Screen::SetSize(Size, Size);
        // Installed before the label exists, so its text is measured with the fonts that draw it.
        FontMetrics::Install(std::make_shared<sdl::ChainFontMetrics>(fonts));
        renderer = sdl::Renderer::CreateOffscreen(Size, Size, fonts);
        board.root = World().CreateObject("Root");
        board.root->AddComponent<Canvas>();
        board.texture = std::make_shared<Texture>(Bitmap(4, 4, {255, 255, 255, 255}));
        Object* pic = board.root->CreateChild("Picture");
        pic->Transform().sizeDelta = {40, 40};
        board.image = pic->AddComponent<Image>();
        board.image->SetSprite(Sprite::Create(board.texture));
        board.image->SetColor({1, 0, 0, 1});
        // The material has no shader, and the picture still draws in its own red. It is here so
        // that a change of property can be tried on it.
        board.material = std::make_shared<Material>(nullptr);
        board.image->SetMaterial(board.material);
        Object* label = board.root->CreateChild("Label");
        label->Transform().sizeDelta = {90, 30};
        // The label covers y 5..35, clear of the picture's centre at y 50, where the tests read
        // the colour.
        label->Transform().anchoredPosition = {0, -30};
        board.text = label->AddComponent<Text>();
        board.text->SetFontSize(16);
        board.text->SetText("Level 1");
    }
    ~StillFrame() override {
        // The renderer is released first, before the global screen size and metrics are set back
        // for later tests.
        renderer.reset();
        Screen::SetSize(1080, 1920);
        FontMetrics::Install(nullptr);
    }
    static Color32 Centre(const Bitmap& b) { return b.GetPixel(Size / 2, Size / 2); }

    static inline std::shared_ptr<sdl::TextRenderer> fonts;
    std::unique_ptr<sdl::Renderer> renderer;
    Board board;
};

TEST_P(StillFrame, AChangeRedrawsAndTheNextStillFrameDoesNot) {
    // A frame runs before the first draw, so that what components do on their first frame is not
    // mistaken later for a change.
    Frames(1);
    ASSERT_TRUE(renderer->DrawFrameIfChanged(World())) << "the first frame draws";
    // Running the loop with nothing altered must not count as a change; otherwise the check after
    // the edit would prove nothing.
    Frames(1);
    EXPECT_FALSE(renderer->DrawFrameIfChanged(World())) << "nothing changed";
    GetParam().apply(board, *renderer);
    // Changes that work over time, such as the tween, get a frame to take effect before the
    // renderer is asked.
    Frames(1);
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
}

INSTANTIATE_TEST_SUITE_P(Changes, StillFrame, ::testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StillFrame, SettlesOnceATweenEndsAndShowsWhereItEnded) {
    // The tween lasts 0.1 s and the single frame below is 1/60 s, so the first draw happens while
    // it is still moving.
    Tweens::AnchorPosX(board.image->Transform(), 30, 0.1);
    Frames(1);
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
    Step(0.5);
    // The tween has already ended here, but the picture stands elsewhere than in the last drawn
    // frame. Checking only for running tweens would leave it stuck short of its end.
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World())) << "the last step of the tween";
    EXPECT_FALSE(renderer->DrawFrameIfChanged(World()));
    // The picture has moved from 50 to 80 and now covers x 60..100, so red at x 80 shows that the
    // end position was drawn.
    EXPECT_EQ(renderer->ReadPixels().GetPixel(Size / 2 + 30, Size / 2), (Color32{255, 0, 0, 255}));
}

TEST_F(StillFrame, ARedrawShowsTheChange) {
    Frames(1);
    renderer->DrawFrameIfChanged(World());
    EXPECT_EQ(Centre(renderer->ReadPixels()), (Color32{255, 0, 0, 255}));
    board.image->SetColor({0, 0, 1, 1});
    // No frame runs between the edit and this draw, so the renderer has to notice the new colour
    // straight from the scene.
    renderer->DrawFrameIfChanged(World());
    EXPECT_EQ(Centre(renderer->ReadPixels()), (Color32{0, 0, 255, 255}));
}

TEST_F(StillFrame, AHiddenOverlayDoesNotKeepTheScreenDrawingButAShownOneDoes) {
    bool showing = false;
    // The second function tells whether the overlay is showing. It captures the local by
    // reference, so flipping the flag takes effect at the next draw.
    renderer->AddOverlay([](sdl::Renderer&) {}, [&] { return showing; });
    Frames(1);
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
    EXPECT_FALSE(renderer->DrawFrameIfChanged(World()));
    showing = true;
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
    // While the overlay shows, a second draw in a row is still needed, although nothing else has
    // changed.
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
}

TEST_F(StillFrame, InvalidatedOrIntoATextureItAlwaysDraws) {
    Frames(1);
    renderer->DrawFrameIfChanged(World());
    renderer->Invalidate();
    EXPECT_TRUE(renderer->DrawFrameIfChanged(World()));
    // Invalidate forces one draw and is then used up.
    EXPECT_FALSE(renderer->DrawFrameIfChanged(World()));
    Texture target(Bitmap(Size, Size));
    // The screen is still at this point, yet drawing into a texture must not be skipped: the
    // target starts without the scene and would stay so.
    ASSERT_TRUE(renderer->RenderToTexture(World(), target));
    EXPECT_EQ(target.Pixels().GetPixel(Size / 2, Size / 2), (Color32{255, 0, 0, 255}));
}

}  // namespace
