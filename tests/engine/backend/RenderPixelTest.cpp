// The renderer draws a small view template into an off-screen surface; pixels show colours, alpha,
// sliced corners, fills, masks, sorting, materials, particles and text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldTest.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/ShaderRegistry.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/Text.h"

using namespace engine;
using nlohmann::json;

namespace {

// Surface, screen and the canvas's reference resolution share this size, so one canvas unit is one
// pixel and the centre lies at (100, 100).
constexpr int Size = 200;

// Makes a texture of one colour, so the expected pixel does not depend on where in the picture it
// is sampled.
std::shared_ptr<Texture> Solid(int w, int h, Color32 c) {
    return std::make_shared<Texture>(Bitmap(w, h, c));
}

// Border colours: top-left red, top-right green, bottom-left blue, bottom-right yellow, the rest white.
std::shared_ptr<Sprite> CornerSprite() {
    Bitmap b(30, 30, {255, 255, 255, 255});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Bitmap rows count down from the top, so small y is the top here, the reverse of the
            // world coordinates that At takes.
            bool left = x < 10, right = x >= 20, top = y < 10, bottom = y >= 20;
            if (top && left) b.SetPixel(x, y, {255, 0, 0, 255});
            if (top && right) b.SetPixel(x, y, {0, 255, 0, 255});
            if (bottom && left) b.SetPixel(x, y, {0, 0, 255, 255});
            if (bottom && right) b.SetPixel(x, y, {255, 255, 0, 255});
        }
    auto t = std::make_shared<Texture>(std::move(b));
    // Point filtering keeps the colour blocks from bleeding into each other, which the exact
    // colour checks rely on.
    t->SetFilter(FilterMode::Point);
    // The border of 10 on each side matches the 10-pixel corner blocks, so slicing cuts exactly
    // along the colour edges.
    return Sprite::Create(t, {}, {0.5f, 0.5f}, 100, SpriteBorder{10, 10, 10, 10});
}

// Builds one node of a view template. Positions count from the parent's centre: {-50, 50} directly
// under the 200-unit root puts the node's centre at world (50, 150).
json Node(const char* name, Vector2 pos, Vector2 size, json components, json children = json::array()) {
    return {{"name", name},
            {"rect", {{"anchoredPosition", {pos.x, pos.y}}, {"sizeDelta", {size.x, size.y}}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

// Returns a component list holding a single Image. Keys in extra are merged last, so they add to
// the defaults or replace them, the colour included.
json Img(const char* color, json extra = json::object()) {
    json c = {{"type", "Image"}, {"color", color}};
    c.update(extra);
    return json::array({c});
}

}  // namespace

// Fixture for the pixel tests: Scene builds a canvas from JSON, Get reaches into it to set sprites
// and materials, Render draws the world and At reads single pixels back.
class RenderTest : public WorldTest {
protected:
    // The text renderer is made once for the suite and handed to each test's own renderer, so the
    // fonts are not set up again for every test.
    static void SetUpTestSuite() { fonts = std::make_shared<sdl::TextRenderer>(); }
    static void TearDownTestSuite() { fonts.reset(); }

    RenderTest() {
        Screen::SetSize(Size, Size);
        renderer = sdl::Renderer::CreateOffscreen(Size, Size, fonts);
    }
    // Screen size and font metrics are global and outlive the fixture, so they are set back here
    // for the tests that follow.
    ~RenderTest() override {
        Screen::SetSize(1080, 1920);
        FontMetrics::Install(nullptr);
    }

    // A root canvas over the whole screen, from a template description of its children.
    Object* Scene(json children, int sortingOrder = 0) {
        // The root's name carries its sorting order, which is why tests look up paths such as
        // "Root0/Red". Two live scenes with the same order would share a name and make such a path
        // ambiguous.
        json root = {{"name", "Root" + std::to_string(sortingOrder)},
                     {"components",
                      {{{"type", "Canvas"}, {"sortingOrder", sortingOrder}},
                       {{"type", "CanvasScaler"}, {"referenceResolution", {Size, Size}}}}},
                     {"children", std::move(children)}};
        std::string error;
        // The build reports failure by returning null with a message in error. The check after it
        // records that and lets the test go on, as a fatal assertion cannot be used in a function
        // that returns a value.
        Object* o = ViewTemplate::Build(root, nullptr, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    Bitmap Render() {
        // The pixels are read from the frame just drawn, so any change to the scene needs another
        // Render before it can be seen.
        renderer->DrawFrame(World());
        return renderer->ReadPixels();
    }
    // A pixel at world coordinates (origin bottom-left).
    static Color32 At(const Bitmap& b, int x, int y) { return b.GetPixel(x, Size - 1 - y); }
    static Color32 Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }
    template <class T>
    T* Get(const char* path) {
        Object* o = World().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Static because the suite-level set-up fills it before any fixture object exists.
    static inline std::shared_ptr<sdl::TextRenderer> fonts;
    std::unique_ptr<sdl::Renderer> renderer;
};

TEST_F(RenderTest, ColoursAlphaSlicesFillsAndMasksOfOneTemplate) {
    // Five separate areas of one frame, so a single render covers them all. Red, for instance, is
    // centred at (50, 150) and covers x 30..70 and y 130..170.
    Scene({Node("Red", {-50, 50}, {40, 40}, Img("#FF0000FF")),
           Node("Group", {50, 50}, {40, 40}, {{{"type", "CanvasGroup"}, {"alpha", 0.5}}},
                {Node("White", {0, 0}, {40, 40}, Img("#FFFFFFFF"))}),
           Node("Sliced", {-50, -50}, {80, 60}, Img("#FFFFFFFF", {{"imageType", "Sliced"}})),
           Node("Filled", {50, -50}, {80, 40},
                Img("#FFFFFFFF", {{"imageType", "Filled"}, {"fillAmount", 0.5}})),
           Node("Mask", {0, 0}, {20, 20}, {{{"type", "RectMask"}}},
                {Node("Green", {0, 0}, {60, 60}, Img("#00FF00FF"))})});
    // The sprite is set after the build because the template gives this image only a colour and
    // its sliced type. It must be in place before Render.
    Get<Image>("Root0/Sliced")->SetSprite(CornerSprite());
    Bitmap b = Render();

    EXPECT_EQ(At(b, 50, 150), Rgb(255, 0, 0));
    EXPECT_EQ(At(b, 5, 150), Rgb(0, 0, 0)) << "outside the image the clear colour stays";
    // White at alpha 0.5 over the black clear colour gives 127.5, so the check allows for rounding
    // either way.
    Color32 half = At(b, 150, 150);
    EXPECT_NEAR(half.r, 128, 2) << "a canvas group at 0.5 halves white over black";

    // The sliced image covers x 10..90, y 20..80; its 10-unit corners keep their colours unstretched.
    EXPECT_EQ(At(b, 14, 75), Rgb(255, 0, 0));
    EXPECT_EQ(At(b, 85, 75), Rgb(0, 255, 0));
    EXPECT_EQ(At(b, 14, 24), Rgb(0, 0, 255));
    EXPECT_EQ(At(b, 85, 24), Rgb(255, 255, 0));
    // Here x is 15 units inside the left edge. Were the whole 30-pixel sprite stretched to 80
    // units, the red block would reach to about x 36 and this pixel would be red.
    EXPECT_EQ(At(b, 25, 75), Rgb(255, 255, 255)) << "past the corner the top edge is stretched";
    EXPECT_EQ(At(b, 50, 50), Rgb(255, 255, 255));

    // The filled image covers x 110..190; half of it is drawn from the left.
    EXPECT_EQ(At(b, 130, 50), Rgb(255, 255, 255));
    // Half of 80 units ends at x 150, so x 170 lies inside the image's rect but past the filled
    // part.
    EXPECT_EQ(At(b, 170, 50), Rgb(0, 0, 0));

    // The green square is 60 wide but its mask lets only the middle 20 through.
    EXPECT_EQ(At(b, 100, 100), Rgb(0, 255, 0));
    // The mask covers 90..110 both ways while the green square covers 70..130. This point and the
    // next are inside the square but outside the mask, one to the side and one below.
    EXPECT_EQ(At(b, 120, 100), Rgb(0, 0, 0));
    EXPECT_EQ(At(b, 100, 80), Rgb(0, 0, 0));
}

TEST_F(RenderTest, SortingOrderDrawsOverHierarchyOrder) {
    // The later root comes later in the hierarchy but has the lower sorting order, so it lies below.
    Scene({Node("Red", {0, 0}, {50, 50}, Img("#FF0000FF"))}, 1);
    // Green covers the same 75..125 square as red, and blue covers 105..115 on top of it. While
    // Root1 is above, both sample points must therefore show red.
    Scene({Node("Green", {0, 0}, {50, 50}, Img("#00FF00FF")),
           Node("Blue", {10, 0}, {10, 10}, Img("#0000FFFF"))},
          0);
    Bitmap b = Render();
    EXPECT_EQ(At(b, 100, 100), Rgb(255, 0, 0));
    EXPECT_EQ(At(b, 110, 100), Rgb(255, 0, 0));

    // Order -1 puts Root1 below Root0's 0 without moving it in the hierarchy, so the next frame
    // uncovers green and blue.
    Get<Canvas>("Root1")->SetSortingOrder(-1);
    b = Render();
    EXPECT_EQ(At(b, 100, 100), Rgb(0, 255, 0));
    EXPECT_EQ(At(b, 110, 100), Rgb(0, 0, 255)) << "within a canvas the later sibling is on top";
}

TEST_F(RenderTest, RawImageShowsItsUvWindow) {
    // The window starts at u 0.5 and is 0.5 wide, so it takes in the right texel alone.
    Scene({Node("Raw", {0, 0}, {40, 40}, {{{"type", "RawImage"}, {"uvRect", {0.5, 0, 0.5, 1}}}})});
    Bitmap two(2, 1);
    two.SetPixel(0, 0, {255, 0, 0, 255});
    two.SetPixel(1, 0, {0, 0, 255, 255});
    auto t = std::make_shared<Texture>(std::move(two));
    t->SetFilter(FilterMode::Point);
    Get<RawImage>("Root0/Raw")->SetTexture(t);
    Bitmap b = Render();
    // The image covers x 80..120. Without the window the left sample at 85 would show the red
    // texel, so both samples being blue proves the crop.
    EXPECT_EQ(At(b, 85, 100), Rgb(0, 0, 255));
    EXPECT_EQ(At(b, 115, 100), Rgb(0, 0, 255));
}

TEST_F(RenderTest, TexturesUploadOnceAndBatchTogether) {
    json images = json::array();
    // Centres run from 30 to 165 in steps of 15, leaving gaps of 5 between images 10 wide. None of
    // them overlap.
    for (int i = 0; i < 10; ++i)
        images.push_back(
            Node(("I" + std::to_string(i)).c_str(), {i * 15.0f - 70, 0}, {10, 10}, Img("#FFFFFFFF")));
    Scene(images);
    // Ten separate sprites share this one texture, so the single upload and single batch must come
    // from the texture being the same, not the sprite.
    auto t = Solid(4, 4, {255, 255, 255, 255});
    for (int i = 0; i < 10; ++i)
        Get<Image>(("Root0/I" + std::to_string(i)).c_str())->SetSprite(Sprite::Create(t));
    // The first frame is drawn with copies turned off and its pixels are kept as the reference for
    // the frame with copies on.
    renderer->SetPreferCopies(false);
    Bitmap batched = Render();
    EXPECT_EQ(renderer->LastStats().textureUploads, 1);
    EXPECT_EQ(renderer->LastStats().batches, 1) << "one texture, one clip: one submission";
    renderer->SetPreferCopies(true);
    EXPECT_EQ(Render().Data(), batched.Data()) << "copies draw the same pixels as triangles";
    // The upload count runs on from frame to frame: it is still 1 after the second frame and
    // becomes 2 after the edit below. A count started afresh per frame would read 0 here.
    EXPECT_EQ(renderer->LastStats().textureUploads, 1) << "kept between frames";
    t->MutablePixels().SetPixel(0, 0, {0, 0, 0, 255});
    // Pixels written through MutablePixels are followed by Apply, and the next Render then has to
    // upload the texture again.
    t->Apply();
    Render();
    EXPECT_EQ(renderer->LastStats().textureUploads, 2) << "a changed texture goes up again";
}

// A picture far larger than the target, turned or mirrored, is drawn as triangles; each target pixel shows
// the texel its place in the picture maps to. Every texel holds its own column in red and its row in green.
TEST_F(RenderTest, APictureFarLargerThanTheTargetShowsItsOwnTexels) {
    // With 256 columns and rows, each index from 0 to 255 fits one colour byte, so a pixel names
    // the texel it came from.
    constexpr int T = 256;
    // At ten times the target's width, one texel covers about 7.8 pixels and only some 26 columns
    // are in view when the picture is not turned.
    constexpr float Side = 2000;
    Bitmap grid(T, T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            grid.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    auto texture = std::make_shared<Texture>(std::move(grid));
    // Smoothing would mix neighbouring indices, so the texture is sampled by the nearest texel.
    texture->SetFilter(FilterMode::Point);
    // A turn alone, a mirror alone and both together; the last would show a turn and mirror
    // applied in the wrong order.
    struct Case {
        const char* name;
        float rotation;
        float scaleX;
    } cases[] = {{"turned", 30, 1}, {"mirrored", 0, -1}, {"turned and mirrored", -50, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json node = Node("Big", {0, 0}, {Side, Side}, Img("#FFFFFFFF"));
        // Node fills in only position and size, so turn and scale are added to its rect
        // afterwards. The rotation is in degrees.
        node["rect"]["rotation"] = c.rotation;
        node["rect"]["scale"] = {c.scaleX, 1};
        Object* root = Scene({node});
        Get<Image>("Root0/Big")->SetSprite(Sprite::Create(texture));
        Bitmap b = Render();
        // The angle is negated because the loop goes backwards, from the screen to the picture,
        // and so has to undo the turn.
        const float a = -c.rotation * 3.14159265f / 180;
        // Samples lie at 10, 55, 100, 145 and 190 on both axes, 25 points for each case.
        for (int y = 10; y < Size; y += 45)
            for (int x = 10; x < Size; x += 45) {
                // The pixel's centre back in the picture's own frame.
                float dx = static_cast<float>(x) + 0.5f - Size / 2.0f,
                      dy = static_cast<float>(y) + 0.5f - Size / 2.0f;
                // The turn is undone first and the scale after it, the reverse of how the picture
                // was placed. In the mirrored case x 10 gives dx -89.5 and lx 89.5, so u is about
                // 0.545 and the red expected is about 139.
                float lx = (dx * std::cos(a) - dy * std::sin(a)) / c.scaleX,
                      ly = dx * std::sin(a) + dy * std::cos(a);
                float u = 0.5f + lx / Side, v = 0.5f + ly / Side;
                Color32 got = At(b, x, y);
                EXPECT_NEAR(got.r, u * T, 2) << x << "," << y;
                // Rows are numbered from the top while v grows upwards, hence 1 - v. The tolerance
                // of 2 takes in the fraction lost when a position falls inside a texel.
                EXPECT_NEAR(got.g, (1 - v) * T, 2) << x << "," << y;
            }
        // The next case builds another "Root0/Big", so this root must be gone at once. A plain
        // Destroy would leave it in place until a frame had run.
        World().DestroyImmediate(root);
    }
}

// One run of the shader test: a texture of one colour, an optional step that sets material
// properties, and the colour expected at the image's centre. A null set leaves the material's
// defaults.
struct ShaderCase {
    const char* shader;
    Color32 texel;
    std::function<void(Material&)> set;
    Color32 expected;
};

class ShaderPassTest : public RenderTest, public ::testing::WithParamInterface<ShaderCase> {};

// The image is tinted white and its texture is one flat colour, so a difference between texel and
// result comes from the material.
TEST_P(ShaderPassTest, DrawsThePassInPlaceOfTheTexture) {
    const ShaderCase& c = GetParam();
    Scene({Node("Im", {0, 0}, {40, 40}, Img("#FFFFFFFF"))});
    auto* im = Get<Image>("Root0/Im");
    im->SetSprite(Sprite::Create(Solid(8, 8, c.texel)));
    auto m = std::make_shared<Material>(Shader::Find(c.shader));
    if (c.set) c.set(*m);
    im->SetMaterial(m);
    Color32 got = At(Render(), 100, 100);
    EXPECT_NEAR(got.r, c.expected.r, 2);
    EXPECT_NEAR(got.g, c.expected.g, 2);
    EXPECT_NEAR(got.b, c.expected.b, 2);
}

// Grey turns pure red into about 0.3 of 255, which is 76. The two CutOut rows bracket its
// threshold: alpha 100 draws nothing, and alpha 200 draws full white where plain blending would
// give about 200. Blur leaves a flat colour alone, and an unknown shader name must still show the
// texture. The index in the test name is needed because CutOut appears twice and names must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Shaders, ShaderPassTest,
    ::testing::Values(ShaderCase{sdl::ShaderRegistry::Grey, {255, 0, 0, 255}, nullptr, {76, 76, 76, 255}},
                      ShaderCase{sdl::ShaderRegistry::CutOut, {255, 255, 255, 100}, nullptr, {0, 0, 0, 255}},
                      ShaderCase{
                          sdl::ShaderRegistry::CutOut, {255, 255, 255, 200}, nullptr, {255, 255, 255, 255}},
                      ShaderCase{sdl::ShaderRegistry::Blur, {0, 200, 0, 255}, nullptr, {0, 200, 0, 255}},
                      ShaderCase{"NoSuchShader", {10, 20, 30, 255}, nullptr, {10, 20, 30, 255}}),
    [](const auto& info) { return std::string(info.param.shader) + std::to_string(info.index); });

TEST_F(RenderTest, BlurSpreadsAnEdge) {
    Scene({Node("Im", {0, 0}, {80, 80}, Img("#FFFFFFFF"))});
    // Black on the left and white from column 8 on. Stretched over x 60..140 a texel is 5 pixels
    // wide, which puts the edge at x 100.
    Bitmap half(16, 16, {0, 0, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) half.SetPixel(x, y, {255, 255, 255, 255});
    auto* im = Get<Image>("Root0/Im");
    im->SetSprite(Sprite::Create(std::make_shared<Texture>(std::move(half))));
    auto m = std::make_shared<Material>(Shader::Find(sdl::ShaderRegistry::Blur));
    m->SetFloat("_Radius", 2);
    im->SetMaterial(m);
    // The centre of pixel 97 falls on the centre of texel 7, the last black one: (97.5 - 60) / 5 =
    // 7.5. Even smooth sampling would give black there, so a grey value can come only from the
    // blur.
    Color32 edge = At(Render(), 97, 100);
    EXPECT_GT(edge.r, 20);
    EXPECT_LT(edge.r, 235);
}

// The tile shader cuts the picture's window by the sprite's alpha, darkens by _Rate and blends _SubTex by
// _Rate2.
TEST_F(RenderTest, TileMaskShowsItsWindowOfThePictureCutByTheSprite) {
    Scene({Node("Tile", {0, 0}, {80, 80}, Img("#FFFFFFFF"))});
    // The picture: left half red, right half blue. The mask: opaque except its left quarter.
    Bitmap pic(20, 10, {255, 0, 0, 255});
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) pic.SetPixel(x, y, {0, 0, 255, 255});
    // The mask is stretched over x 60..140 like the tile, so its four clear columns cover x
    // 60..80.
    Bitmap mask(16, 16, {255, 255, 255, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x) mask.SetPixel(x, y, {0, 0, 0, 0});
    auto* tile = Get<Image>("Root0/Tile");
    tile->SetSprite(Sprite::Create(std::make_shared<Texture>(std::move(mask))));
    auto m = std::make_shared<Material>(Shader::Find(sdl::ShaderRegistry::TileMask));
    m->SetTexture("_ContentTex", std::make_shared<Texture>(std::move(pic)));
    m->SetVector("_UvInfo", {0.5f, 0, 0.5f, 1});  // the right half of the picture
    // A rate of 0 leaves the picture undarkened, so the first check can ask for pure blue.
    m->SetFloat("_Rate", 0);
    m->SetInt("_OnlyAlpha", 1);
    tile->SetMaterial(m);

    Bitmap b = Render();
    // The centre falls in mask column 8, which is opaque, and in the blue half that the window
    // selects.
    EXPECT_EQ(At(b, 100, 100), Rgb(0, 0, 255));
    EXPECT_EQ(At(b, 65, 100), Rgb(0, 0, 0)) << "the sprite's clear quarter cuts the tile";

    // The image holds this same material, so changing a property is enough and it need not be set
    // again. Blue drops to 255 * (1 - 0.35), about 166.
    m->SetFloat("_Rate", 0.35f);
    EXPECT_NEAR(At(Render(), 100, 100).b, 166, 2) << "a locked tile is darker";

    m->SetTexture("_SubTex", Solid(4, 4, {0, 255, 0, 255}));
    // Darkening goes back to 0 first, so that the full blend below can be checked against pure
    // green.
    m->SetFloat("_Rate", 0);
    m->SetFloat("_Rate2", 1);
    EXPECT_EQ(At(Render(), 100, 100), Rgb(0, 255, 0)) << "a hidden tile shows the other picture";
}

TEST_F(RenderTest, SoftMaskHidesWhereItsSpriteIsClear) {
    Scene(
        {Node("Soft", {0, 0}, {80, 80}, json::array(), {Node("White", {0, 0}, {80, 80}, Img("#FFFFFFFF"))})});
    // Two texels, the left opaque and the right fully clear, are stretched over the same x 60..140
    // as the white child.
    Bitmap shape(2, 1);
    shape.SetPixel(0, 0, {255, 255, 255, 255});
    shape.SetPixel(1, 0, {255, 255, 255, 0});
    World()
        .Find("Root0/Soft")
        ->AddComponent<SoftMask>()
        ->SetSprite(Sprite::Create(std::make_shared<Texture>(std::move(shape))));
    Bitmap b = Render();
    // The samples keep well away from the middle, where smooth filtering would mix the two texels,
    // and the limits leave a little room for rounding.
    EXPECT_GT(At(b, 70, 100).r, 240);
    EXPECT_LT(At(b, 130, 100).r, 15);
}

TEST_F(RenderTest, ParticlesDrawByTheirSortingOrder) {
    Scene({Node("Over", {0, 0}, {60, 60}, Img("#0000FFFF"))}, 5);
    Object* fx = World().CreateObject("Fx");
    // The particle sits at the world position that the canvas shows at its centre, so both cover
    // the pixel being read.
    fx->Transform().SetPosition({100, 100, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // Just the particle from Emit should exist. Zero speed keeps it in place, size 20 covers the
    // sampled pixel and a lifetime of 10 s outlasts the test.
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 20;
    ps->startLifetime = 10;
    ps->startColor = {0, 1, 0, 1};
    ps->Emit(1);
    ps->sortingOrder = 10;
    EXPECT_EQ(At(Render(), 100, 100), Rgb(0, 255, 0));
    // The order is changed after the particle was emitted, so it has to be read when drawing and
    // not when emitting.
    ps->sortingOrder = 0;
    EXPECT_EQ(At(Render(), 100, 100), Rgb(0, 0, 255)) << "below the canvas of order 5";
}

TEST_F(RenderTest, SkeletalPartsDrawWhereTheirClipPutsThem) {
    // Box draws nothing itself. Lid rests at its centre and covers 90..110 both ways, so it leaves
    // the rest pixel black once it has moved 40 up.
    Scene(
        {Node("Box", {0, 0}, {100, 100}, json::array(), {Node("Lid", {0, 0}, {20, 20}, Img("#FFFFFFFF"))})});
    std::string error;
    // A key is a time followed by its values: the lid goes from (0, 0) to (0, 40) and its alpha
    // from 1 to 0.5, both within half a second.
    auto data = SkeletalData::Parse(R"({"parts":["Lid"],"clips":{"Open":{"tracks":[
        {"part":"Lid","property":"position","keys":[[0,0,0],[0.5,0,40]]},
        {"part":"Lid","property":"alpha","keys":[[0,1],[0.5,0.5]]}]}}})",
                                    error);
    ASSERT_TRUE(data) << error;
    auto* anim = World().Find("Root0/Box")->AddComponent<SkeletalAnimation>();
    anim->SetData(data);
    ASSERT_TRUE(anim->Play("Open", false));
    // The step goes past the last key at 0.5 s, and the end pose has to hold: the lid at y
    // 130..150 with white at half alpha, about 128.
    Step(0.6);
    Bitmap b = Render();
    EXPECT_EQ(At(b, 100, 100), Rgb(0, 0, 0)) << "the lid has left its rest place";
    EXPECT_NEAR(At(b, 100, 140).r, 128, 2) << "and is half faded where it arrived";
}

TEST_F(RenderTest, RenderTextureReadsBack) {
    Scene({Node("Red", {0, 0}, {Size, Size}, Img("#FF0000FF"))});
    // The target is smaller than the 200-pixel renderer and must keep its own size. The scene is
    // red all over, so the check does not depend on how the view is fitted into it.
    Texture target(Bitmap(50, 50));
    std::uint64_t before = target.Version();
    ASSERT_TRUE(renderer->RenderToTexture(World(), target));
    EXPECT_EQ(target.Width(), 50);
    EXPECT_EQ(target.Pixels().GetPixel(25, 25), Rgb(255, 0, 0));
    // The test asks only that the version differs, not by how much it grows.
    EXPECT_NE(target.Version(), before);
}

TEST_F(RenderTest, TextDrawsInsideItsRectInItsColour) {
    ASSERT_TRUE(fonts->Ready()) << "fonts-noto-core is needed";
    // The metrics go in before the label is built, so its layout measures with the same fonts that
    // draw it.
    FontMetrics::Install(std::make_shared<sdl::ChainFontMetrics>(fonts));
    // One Latin and one Chinese sample, so glyphs have to be found for both scripts.
    for (const char* sample : {"HHHH", "测试测试"}) {
        // The first label must go before the second is built, or both would be drawn on top of
        // each other.
        World::Reset();
        Scene({Node("Label", {0, 0}, {160, 40},
                    {{{"type", "Text"},
                      {"text", sample},
                      {"fontSize", 30},
                      {"alignment", "MiddleCenter"},
                      {"color", "#FF0000FF"}}})});
        Bitmap b = Render();
        // Bright pixels are counted on both sides of the label's rect, which spans x 20..180 and y
        // 80..120.
        int inside = 0, outside = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                Color32 p = At(b, x, y);
                // Faint pixels at the smoothed edges of glyphs are passed over; what remains
                // counts as ink and must have no green in it.
                if (p.r < 128) continue;
                EXPECT_EQ(p.g, 0);
                (x >= 20 && x < 180 && y >= 80 && y < 120 ? inside : outside)++;
            }
        // More than 100 pixels of ink rules out an empty or nearly empty drawing.
        EXPECT_GT(inside, 100) << sample;
        EXPECT_EQ(outside, 0) << sample;
    }
}

TEST_F(RenderTest, FontMetricsComeFromTheFonts) {
    ASSERT_TRUE(fonts->Ready());
    sdl::ChainFontMetrics m(fonts);
    EXPECT_GT(m.Advance("WWWW", 20, false, false), m.Advance("iiii", 20, false, false));
    // Twice the font size should give about twice the width; 1.8 leaves room for rounding of glyph
    // widths.
    EXPECT_GT(m.Advance("WWWW", 40, false, false), m.Advance("WWWW", 20, false, false) * 1.8f);
    // Two full-width characters at size 20 take roughly 40 units, so 30 tells them from missing or
    // very narrow glyphs.
    EXPECT_GT(m.Advance("汉字", 20, false, false), 30);
    EXPECT_GT(m.LineHeight(20), 20);
    // Shaped, a Devanagari conjunct is one narrow glyph, not its three letters side by side.
    EXPECT_LT(fonts->Measure("क्ष", 40, false, false), fonts->Measure("क", 40, false, false) +
                                                          fonts->Measure("्", 40, false, false) +
                                                          fonts->Measure("ष", 40, false, false) - 20);
}

TEST_F(RenderTest, ScreenshotWritesAPng) {
    Scene({Node("Red", {0, 0}, {Size, Size}, Img("#FF0000FF"))});
    std::string path = ::testing::TempDir() + "render_shot.png", error;
    ASSERT_TRUE(renderer->Screenshot(World(), path, error)) << error;
    std::string bytes;
    ASSERT_TRUE(Resources::ReadFile(path, bytes));
    Bitmap decoded;
    // The file is decoded again and one pixel is checked, so a file that was written but holds no
    // proper picture fails too.
    ASSERT_TRUE(ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), decoded,
                                   error));
    EXPECT_EQ(decoded.GetPixel(100, 100), Rgb(255, 0, 0));
    // The folder does not exist, so the write fails. The caller must get false and a message in
    // error.
    EXPECT_FALSE(renderer->Screenshot(World(), "/nonexistent-dir/x.png", error));
    EXPECT_FALSE(error.empty());
}
