// The soft mask: alpha of its sprite over its rectangle, and which graphics it masks.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/SoftMask.h"

using namespace engine;

namespace {

class SoftMaskTest : public WorldTest {
protected:
    // A 2 x 2 mask: opaque on the left column, clear on the right; placed 100 x 100 around the origin.
    SoftMask* MakeMask() {
        Bitmap bits(2, 2, Color32{255, 255, 255, 0});
        bits.SetPixel(0, 0, Color32{255, 255, 255, 255});
        bits.SetPixel(0, 1, Color32{255, 255, 255, 128});
        _sprite = Sprite::Create(std::make_shared<Texture>(bits, "mask"));
        Object* o = World().CreateObject("ImgLight");
        o->Transform().sizeDelta = {100, 100};
        auto* mask = o->AddComponent<SoftMask>();
        mask->SetSprite(_sprite);
        return mask;
    }
    std::shared_ptr<Sprite> _sprite;
};

TEST_F(SoftMaskTest, AlphaComesFromTheSpriteStretchedOverTheRectangle) {
    SoftMask* mask = MakeMask();
    struct Case {
        Vector2 at;
        float alpha;
    } cases[] = {{{-25, 25}, 1}, {{-25, -25}, 128 / 255.f}, {{25, 25}, 0}, {{25, -25}, 0}, {{-80, 0}, 0}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(mask->MaskAlphaAt(c.at), c.alpha) << c.at.x << "," << c.at.y;
}

TEST_F(SoftMaskTest, ClearedSpriteOrDisabledMaskMasksNothing) {
    SoftMask* mask = MakeMask();
    Object* child = mask->GetObject()->CreateChild("Light");
    EXPECT_EQ(SoftMask::MaskOf(child), mask);
    EXPECT_EQ(SoftMask::MaskOf(mask->GetObject()), nullptr);  // a mask masks its children only
    mask->SetSprite(nullptr);
    EXPECT_EQ(SoftMask::MaskOf(child), nullptr);
    EXPECT_EQ(mask->MaskAlphaAt({25, 25}), 1);
    mask->SetSprite(_sprite);
    mask->SetEnabled(false);
    EXPECT_EQ(SoftMask::MaskOf(child), nullptr);
}

}  // namespace
