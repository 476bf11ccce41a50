// Tiles: material set-up, outlines that match the drawn rectangle, hit tests through transparent corners,
// hidden tiles revealed in place, and what the automation tree reads.
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "CaseNames.h"
#include "puzzle/SoftMaskPoint.h"

using TileTest = BoardFixture;

TEST_F(TileTest, MaterialTakesThePictureRectangle) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    auto& m = *TileAt(0).MaskMaterial();  // X -243.75, Y 325, 487.5 x 650: the top-left quarter
    engine::Vector4 uv = m.GetVector("_UvInfo");
    EXPECT_FLOAT_EQ(uv.x, 0);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);
    EXPECT_FLOAT_EQ(uv.z, 0.5f);
    EXPECT_FLOAT_EQ(uv.w, 0.5f);
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_EQ(m.GetFloat("_Rate", -1), 0);
    EXPECT_TRUE(m.GetTexture("_ContentTex"));
    EXPECT_EQ(TileAt(0).PImgContent->GetSprite()->Name(), "L_0_T_0");
}

// Expert rectangles differ in proportion from their masks; the outline must still span the rectangle.
class OutlineTest : public BoardFixture, public ::testing::WithParamInterface<GEnum::FormType> {};

TEST_P(OutlineTest, OutlineSpansTheTileRectangleOnBothAxes) {
    ASSERT_TRUE(Open({GetParam(), 2}));
    for (Tile* t : Board().TileList()) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (auto p : t->Collider()->GetPoints()) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        ASSERT_NEAR(maxX - minX, t->Info().Width, t->Info().Width * 0.02f) << t->GetObject()->Name();
        ASSERT_NEAR(maxY - minY, t->Info().Height, t->Info().Height * 0.02f) << t->GetObject()->Name();
        ASSERT_LE(maxY, t->Info().Height / 2 + 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, OutlineTest,
                         ::testing::Values(GEnum::FormType::Square, GEnum::FormType::Hexagon,
                                           GEnum::FormType::Triangle, GEnum::FormType::Trapezoid,
                                           GEnum::FormType::Jigsaw),
                         testsupport::NamedBy(FormName));

// Two triangles share each square: a point inside one reaches that tile, not the one drawn over it.
TEST_F(TileTest, TransparentCornerPassesToTheTileBehind) {
    ASSERT_TRUE(Open({GEnum::FormType::Triangle, 0}));
    for (Tile* t : Board().TileList()) {
        engine::Vector2 c = Centre(t->RightIndex);
        auto hit = engine::EventSystem::Current()->Raycast(c);
        ASSERT_TRUE(hit.IsValid());
        EXPECT_EQ(hit.object->GetComponentInParent<Tile>(), t) << t->GetObject()->Name();
    }
}

TEST_F(TileTest, HiddenTileRevealsAfterItsMoveOnly) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    auto blurred = std::make_shared<engine::Texture>(engine::Bitmap(2, 2));
    TileAt(0).TurnGray(blurred);
    TileAt(2).TurnGray(blurred);
    auto& m = *TileAt(0).MaskMaterial();
    Tap(0);
    Tap(1);
    EXPECT_FALSE(TileAt(0).IsGray());
    EXPECT_EQ(m.GetInt("_OnlyAlpha"), 1);
    Step(0.15);
    EXPECT_FLOAT_EQ(m.GetFloat("_Rate2"), 1);
    Step(0.4);
    EXPECT_FLOAT_EQ(m.GetFloat("_Rate2"), 0);
    EXPECT_FLOAT_EQ(TileAt(2).MaskMaterial()->GetFloat("_Rate2"), 1);  // not yet in place
    EXPECT_TRUE(TileAt(2).IsGray());
}

TEST_F(TileTest, StatesAndFixedChangeOnlyOnANewValue) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    Tile& t = TileAt(0);
    t.SetTileState(GEnum::TileState::Pressing);
    Step(0.25);
    float halfway = t.Transform().localScale.x;
    EXPECT_GT(halfway, 1.005f);
    t.SetTileState(GEnum::TileState::Pressing);  // no restart from the resting scale
    EXPECT_FLOAT_EQ(t.Transform().localScale.x, halfway);
    t.SetFixed(false);
    EXPECT_FALSE(t.MaskMaterial()->HasProperty("_OnlyAlpha"));
}

TEST_F(TileTest, ShakenFixedTileEndsBehindItsNeighbours) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    Tap(0);
    Tap(1);
    Step(0.25);
    Tap(0);  // a press on a fixed tile shakes it
    EXPECT_TRUE(TileAt(0).InRotate);
    Step(0.6);
    EXPECT_FALSE(TileAt(0).InRotate);
    EXPECT_EQ(TileAt(0).GetObject()->SiblingIndex(), 0);
}

TEST_F(TileTest, TreeShowsHomeAndCurrentSlot) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    nlohmann::json out;
    TileAt(1).Inspect(out);
    EXPECT_EQ(out["rightIndex"], 1);
    EXPECT_EQ(out["currentIndex"], 0);
    EXPECT_EQ(TileAt(1).GetObject()->Path(), "UIRoot/RTBoard/RTTile/Tile_1");
}

// The press light plays on the pressed tile, cut to its mask, then rests and is used again.
TEST_F(TileTest, PressLightPlaysOnTheTileAndIsReused) {
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    Tap(0);
    auto* light = TileAt(0).GetObject()->GetComponentInChildren<SoftMaskPoint>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetComponent<engine::SoftMask>()->GetSprite(), TileAt(0).MaskSprite());
    Step(1.1);
    EXPECT_EQ(TileAt(0).GetObject()->GetComponentInChildren<SoftMaskPoint>(), nullptr);
    EXPECT_EQ(light->GetComponent<engine::SoftMask>()->GetSprite(), nullptr);
    Tap(0);  // deselect
    Tap(2);
    EXPECT_EQ(TileAt(2).GetObject()->GetComponentInChildren<SoftMaskPoint>(), light);
}
