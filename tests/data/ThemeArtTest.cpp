// The shipped skin art: every sprite and effect template the skin tables name loads, frames are nine-sliced
// with an open middle, the thumbnails of a kind all differ, dark boards are dark enough for white text and
// light ones light enough for dark text, and the popups' templates build whole.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "UiFixture.h"
#include "core/TemplateService.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "progression/PanelPopReward.h"
#include "progression/PanelPopTheme.h"
#include "ui/CommonWidgets.h"

namespace {

// Checks the skin art from two sides: loading a sprite or building a template proves that its name
// resolves in the engine, while the pixel checks decode the PNG straight from the source tree.
// Pixels delivers the decoded image, which Luminance reduces to a brightness and Fingerprint to a
// comparable string. The fixture initialises the TemplateService singleton in its constructor,
// before a test body walks the tables. Objects built from templates are destroyed again in the
// current world.
engine::Bitmap Pixels(const std::string& sprite) {
    std::string bytes;
    engine::Bitmap image;
    std::string error;
    const std::string path = std::string(QUILBEX_SOURCE_DIR) + "/data/sprites/" + sprite + ".png";
    EXPECT_TRUE(engine::Resources::ReadFile(path, bytes)) << path;
    EXPECT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                           image, error))
        << sprite << ": " << error;
    return image;
}

// Mean luminance (0 to 1) of the opaque pixels.
double Luminance(const engine::Bitmap& image) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            auto p = image.GetPixel(x, y);
            // Pixels below half opacity are skipped, so transparent margins do not pull the mean
            // down.
            if (p.a < 128) continue;
            // The three weights add up to 1, so the result stays within 0 to 1; pure green (0,
            // 255, 0) gives 0.7152.
            sum += (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
            ++n;
        }
    return n ? sum / n : 0;
}

// Samples every fourth pixel on both axes, four bytes each: a 128 by 128 image gives 32 * 32 * 4 =
// 4096 bytes. Images that differ only between the sampled pixels count as alike.
std::string Fingerprint(const engine::Bitmap& image) {
    std::string out;
    for (int y = 0; y < image.Height(); y += 4)
        for (int x = 0; x < image.Width(); x += 4) {
            auto p = image.GetPixel(x, y);
            out += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                    static_cast<char>(p.a)};
        }
    return out;
}

class ThemeArtTest : public UiTest {
protected:
    ThemeArtTest() { TemplateService::Instance().Init(); }
    const TemplateService& Tables() { return TemplateService::Instance(); }
};

}  // namespace

TEST_F(ThemeArtTest, EverySpriteTheSkinTablesNameLoadsAndEveryEffectHasItsTemplate) {
    auto loads = [](const std::string& name) { EXPECT_TRUE(engine::Resources::LoadSprite(name)) << name; };
    // An empty table would let the loop below pass without checking a single board.
    ASSERT_FALSE(Tables().GetBoardskinTemplate().Empty());
    for (const auto& [key, row] : Tables().GetBoardskinTemplate()) {
        loads(row.AssetName);
        loads(row.ThumbnailAssetName);
    }
    for (const auto& [key, row] : Tables().GetPhotoframeskinTemplate()) {
        loads(row.AssetName);
        loads(row.ThumbnailAssetName);
        auto frame = engine::Resources::LoadSprite(row.AssetName);
        // Stops the test here, because the next line dereferences the sprite.
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->Border().IsZero()) << row.AssetName << " is nine-sliced";
        auto pixels = Pixels(row.AssetName);
        EXPECT_EQ(pixels.GetPixel(pixels.Width() / 2, pixels.Height() / 2).a, 0)
            << row.AssetName << ": open middle";
    }
    for (const auto& [key, row] : Tables().GetEfxskinTemplate()) {
        loads(row.ThumbnailAssetName);
        // The template name comes from the row's key, not from a column, so a new effect row needs
        // a template of exactly this name.
        const std::string name = "Fx_Pexmo_Pieces_" + key;
        std::string error;
        engine::Object* fx = engine::ViewTemplate::Instantiate(name, nullptr, nullptr, &error);
        EXPECT_TRUE(fx) << name << ": " << error;
        if (fx) engine::World::Current().Destroy(fx);
    }
}

TEST_F(ThemeArtTest, TheThumbnailsOfAKindAllDiffer) {
    // One map serves all three tables, so a thumbnail must also differ from those of the other
    // kinds. On a repeat, emplace keeps the earlier entry, and the message names that sprite.
    std::map<std::string, std::string> seen;
    auto check = [&](const std::string& sprite) {
        auto [it, fresh] = seen.emplace(Fingerprint(Pixels(sprite)), sprite);
        EXPECT_TRUE(fresh) << sprite << " looks like " << it->second;
    };
    for (const auto& [key, row] : Tables().GetBoardskinTemplate()) check(row.ThumbnailAssetName);
    for (const auto& [key, row] : Tables().GetPhotoframeskinTemplate()) check(row.ThumbnailAssetName);
    for (const auto& [key, row] : Tables().GetEfxskinTemplate()) check(row.ThumbnailAssetName);
}

TEST_F(ThemeArtTest, DarkBoardsAreDarkEnoughForWhiteTextAndLightOnesLightEnoughForDark) {
    int dark = 0;
    for (const auto& [key, row] : Tables().GetBoardskinTemplate()) {
        double l = Luminance(Pixels(row.AssetName));
        // Every type other than 1 counts as light. A mean between 0.3 and 0.6 fails in either
        // branch.
        if (row.GameColorType == 1) {
            ++dark;
            EXPECT_LT(l, 0.3) << row.AssetName;
        } else {
            EXPECT_GT(l, 0.6) << row.AssetName;
        }
    }
    // Without a single dark board the upper limit would never have been tried.
    EXPECT_GT(dark, 0);
}

TEST_F(ThemeArtTest, ThePopupTemplatesBuildWhole) {
    CommonWidgets::RegisterTemplateComponents();
    PanelPopTheme::RegisterTemplateComponents();
    PanelPopReward::RegisterTemplateComponents();
    for (const char* name : {"PanelPopReward", "PanelPopTheme", "celltheme"}) {
        std::string error;
        engine::Object* o = engine::ViewTemplate::Instantiate(name, nullptr, nullptr, &error);
        EXPECT_TRUE(o) << name << ": " << error;
        // EXPECT lets the loop go on to the next template after a failure, so a null object has to
        // be skipped here.
        if (o) engine::World::Current().Destroy(o);
    }
}
