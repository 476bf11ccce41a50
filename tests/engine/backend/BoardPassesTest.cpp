// The board's two passes as the game draws them: a tile in its home slot, drawn much larger than its mask
// texture, looks like its part of the picture (the tile pass works at the size the tile is drawn); the board
// picture shows only where its cut-out is opaque, so a slot a tile leaves does not show the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "WorldTest.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/ShaderRegistry.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr int ScreenW = 600, ScreenH = 800;
// The board picture and the tile's rectangle on it, in picture texels (y down).
constexpr int PicW = 975, PicH = 1300;
constexpr int RegionX = 200, RegionY = 300, RegionW = 487, RegionH = 650;
// The tile on screen: about the size of a guide level's tile, centred.
constexpr int TileW = 470, TileH = 630;
constexpr int TileLeft = (ScreenW - TileW) / 2, TileTop = (ScreenH - TileH) / 2;
// The mask is far smaller than the tile is drawn, as the game's masks are.
constexpr int MaskW = 160, MaskH = 215;

// Fine detail (periods of a few texels) that a picture sampled at the mask's resolution cannot keep.
Bitmap DetailedPicture() {
    Bitmap b(PicW, PicH);
    for (int y = 0; y < PicH; ++y)
        for (int x = 0; x < PicW; ++x) {
            auto wave = [](float f) { return static_cast<std::uint8_t>(128 + 100 * std::sin(f)); };
            b.SetPixel(x, y,
                       {wave(static_cast<float>(x) * 0.8f), wave(static_cast<float>(y) * 0.6f),
                        wave(static_cast<float>(x + y) * 0.45f), 255});
        }
    return b;
}

// The upper-left half of the rectangle, as a triangle tile's mask.
Bitmap TriangleMask() {
    Bitmap b(MaskW, MaskH, {255, 255, 255, 0});
    for (int y = 0; y < MaskH; ++y)
        for (int x = 0; x < MaskW; ++x)
            if ((static_cast<float>(x) + 0.5f) / MaskW + (static_cast<float>(y) + 0.5f) / MaskH < 1)
                b.SetPixel(x, y, {255, 255, 255, 255});
    return b;
}

Color32 Bilinear(const Bitmap& b, float x, float y) {
    x = std::clamp(x, 0.0f, static_cast<float>(b.Width() - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(b.Height() - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, b.Width() - 1), y1 = std::min(y0 + 1, b.Height() - 1);
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto mix = [&](auto channel) {
        float top = channel(b.GetPixel(x0, y0)) * (1 - fx) + channel(b.GetPixel(x1, y0)) * fx;
        float bottom = channel(b.GetPixel(x0, y1)) * (1 - fx) + channel(b.GetPixel(x1, y1)) * fx;
        return static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
    };
    return {mix([](Color32 c) { return static_cast<float>(c.r); }),
            mix([](Color32 c) { return static_cast<float>(c.g); }),
            mix([](Color32 c) { return static_cast<float>(c.b); }), 255};
}

class BoardPassesTest : public WorldTest {
protected:
    BoardPassesTest() {
        Screen::SetSize(ScreenW, ScreenH);
        renderer = sdl::Renderer::CreateOffscreen(ScreenW, ScreenH);
    }
    ~BoardPassesTest() override { Screen::SetSize(1080, 1920); }

    Object* Scene(json children) {
        json root = {
            {"name", "Root"},
            {"components",
             {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}, {"referenceResolution", {ScreenW, ScreenH}}}}},
            {"children", std::move(children)}};
        std::string error;
        Object* o = ViewTemplate::Build(root, nullptr, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }

    // One tile in its home slot: the sprite is the mask, the material shows the tile's window of the picture.
    Image* HomeTile(const std::shared_ptr<Texture>& picture) {
        Scene({{{"name", "Tile"},
                {"rect", {{"sizeDelta", {TileW, TileH}}}},
                {"components", {{{"type", "Image"}}}}}});
        auto* tile = World().Find("Root/Tile")->GetComponent<Image>();
        tile->SetSprite(Sprite::Create(std::make_shared<Texture>(TriangleMask())));
        auto m = std::make_shared<Material>(Shader::Find(sdl::ShaderRegistry::TileMask));
        m->SetTexture("_ContentTex", picture);
        m->SetVector("_UvInfo",
                     {static_cast<float>(RegionX) / PicW, 1 - static_cast<float>(RegionY + RegionH) / PicH,
                      static_cast<float>(RegionW) / PicW, static_cast<float>(RegionH) / PicH});
        m->SetFloat("_Rate", 0);
        m->SetInt("_OnlyAlpha", 1);
        tile->SetMaterial(m);
        return tile;
    }

    // Mean difference per channel against the picture region scaled to the tile's size, over the pixels
    // well inside the triangle.
    static double MeanDifference(const Bitmap& frame, const Bitmap& picture) {
        double sum = 0;
        long count = 0;
        for (int py = 0; py < TileH; ++py)
            for (int px = 0; px < TileW; ++px) {
                float s = (static_cast<float>(px) + 0.5f) / TileW,
                      t = (static_cast<float>(py) + 0.5f) / TileH;
                if (s + t > 0.9f) continue;
                Color32 want = Bilinear(picture, RegionX + s * RegionW - 0.5f, RegionY + t * RegionH - 0.5f);
                Color32 got = frame.GetPixel(TileLeft + px, TileTop + py);
                sum += std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
                count += 3;
            }
        return sum / static_cast<double>(count);
    }

    std::unique_ptr<sdl::Renderer> renderer;
};

}  // namespace

TEST_F(BoardPassesTest, ATileInItsHomeSlotLooksLikeItsPartOfThePicture) {
    auto picture = std::make_shared<Texture>(DetailedPicture());
    HomeTile(picture);
    renderer->DrawFrame(World());
    double diff = MeanDifference(renderer->ReadPixels(), picture->Pixels());
    EXPECT_LT(diff, 4.0) << "a blurred tile differs from its picture region by far more";
}

TEST_F(BoardPassesTest, TheTileIsComputedAgainOnlyWhenItsDrawnSizeChanges) {
    auto picture = std::make_shared<Texture>(DetailedPicture());
    Image* tile = HomeTile(picture);
    renderer->DrawFrame(World());
    int bakes = renderer->LastStats().bakes;
    renderer->DrawFrame(World());
    EXPECT_EQ(renderer->LastStats().bakes, bakes) << "an unchanged tile keeps its result";

    tile->Transform().localScale = {0.5f, 0.5f, 1};
    renderer->DrawFrame(World());
    EXPECT_EQ(renderer->LastStats().bakes, bakes + 1) << "a tile drawn at another size is computed again";
    tile->Transform().localScale = {1, 1, 1};
    renderer->DrawFrame(World());
    EXPECT_LT(MeanDifference(renderer->ReadPixels(), picture->Pixels()), 4.0) << "and back at full size";
}

// The board picture through its cut-out: the cut-out (of its own pixel size) is stretched over the picture
// and its alpha is the picture's; where it is clear, what lies behind the board shows.
TEST_F(BoardPassesTest, TheBoardPictureShowsOnlyWhereItsCutOutIsOpaque) {
    Scene({{{"name", "Picture"},
            {"rect", {{"sizeDelta", {400, 400}}}},
            {"components", {{{"type", "RawImage"}}}}}});
    auto* picture = World().Find("Root/Picture")->GetComponent<RawImage>();
    picture->SetTexture(std::make_shared<Texture>(Bitmap(40, 40, {0, 0, 255, 255})));
    // Left half clear, right half opaque, a column of half alpha at the far right.
    Bitmap cut(10, 10, {255, 255, 255, 0});
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            cut.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(x == 9 ? 128 : 255)});
    auto m = std::make_shared<Material>(Shader::Find(sdl::ShaderRegistry::CutOut));
    m->SetTexture("_CutoutTex", std::make_shared<Texture>(std::move(cut)));
    picture->SetMaterial(m);
    renderer->DrawFrame(World());
    Bitmap frame = renderer->ReadPixels();
    // The picture spans x 100..500 and y 200..600 on the target.
    EXPECT_LT(frame.GetPixel(150, 400).b, 10) << "clear under the tiles";
    EXPECT_GT(frame.GetPixel(380, 400).b, 245) << "opaque where no tile covers the picture";
    EXPECT_NEAR(frame.GetPixel(490, 400).b, 128, 12) << "the cut-out's alpha, not a threshold";

    m->SetTexture("_CutoutTex", nullptr);
    renderer->DrawFrame(World());
    EXPECT_GT(renderer->ReadPixels().GetPixel(150, 400).b, 245) << "no cut-out: the whole picture";
}
