// Rectangle arithmetic: anchors, pivots and offsets under the canvas scaler, world placement and
// re-parenting.
#include <cmath>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

// The four fields are checked one by one with EXPECT, so a wrong rectangle reports each field that
// is off, labelled with the text passed in. The tolerance of 1e-3 absorbs float rounding in scale
// and rotation.
void ExpectRectNear(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

// One row of the anchor table. For "top-left/height" the canvas is 864 x 1920 units, so anchor (0,
// 1) lies at (0, 1920) and the offset (10, -20) puts the pivot at (10, 1900). With the pivot in
// the top-left corner the box spans y 1850 to 1900, and times 1.25 that is {12.5, 2312.5, 250,
// 62.5}.
struct AnchorCase {
    const char* name;
    float match;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // expected screen rectangle on a 1080 x 2400 screen with a 1080 x 1920 reference
};

// match 0 follows the width: scale 1, canvas 1080 x 2400 units. match 1 follows the height: scale 1.25,
// canvas 864 x 1920 units.
const AnchorCase AnchorCases[] = {
    {"centred/width", 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {490, 1150, 100, 100}},
    {"centred/height",
     1,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {477.5f, 1137.5f, 125, 125}},
    {"stretched inset/width", 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 2360}},
    {"stretched inset/height", 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {25, 25, 1030, 2350}},
    {"top-left/width", 0, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, {10, 2330, 200, 50}},
    {"top-left/height", 1, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, {12.5f, 2312.5f, 250, 62.5f}},
    {"bottom-right/width", 0, {1, 0}, {1, 0}, {1, 0}, {-30, 40}, {60, 60}, {990, 40, 60, 60}},
    {"bottom-right/height", 1, {1, 0}, {1, 0}, {1, 0}, {-30, 40}, {60, 60}, {967.5f, 50, 75, 75}},
    {"top strip, off-centre pivot/height",
     1,
     {0, 1},
     {1, 1},
     {.25f, 1},
     {0, -100},
     {0, 80},
     {0, 2175, 1080, 100}},
};

// UiTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class AnchorArithmetic : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

// The box's fields are written directly and its bounds are read straight after, with no frame in
// between, so the geometry has to follow from the current field values.
TEST_P(AnchorArithmetic, PlacesTheRectangleOnScreen) {
    const AnchorCase& c = GetParam();
    // The size is set before the canvas is made. This test runs no frame, and a later size change
    // would reach the scaler only on the next one.
    Screen::SetSize(1080, 2400);
    Object* canvas = MakeCanvas("Canvas", 0, c.match);
    Object* o = canvas->CreateChild("Box");
    RectTransform& rt = o->Transform();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectRectNear(rt.WorldBounds(), c.screen, c.name);
    // The pivot sits at its fraction of the rectangle.
    Vector3 p = rt.Position();
    // For the off-centre strip the pivot lies at 0.25 * 1080 = 270 across and at the top edge,
    // 2175 + 100 = 2275. That equals the canvas position (216, 1820) times 1.25.
    EXPECT_NEAR(p.x, c.screen.x + c.pivot.x * c.screen.width, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.screen.y + c.pivot.y * c.screen.height, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(BothMatchModes, AnchorArithmetic, ::testing::ValuesIn(AnchorCases),
                         testsupport::ByName{});

// The factor is the width ratio and the height ratio blended by match as logarithms. Ratios 2 and
// 1 at match 0.5 give 2^0.5, about 1.414, where a plain average would give 1.5.
TEST(CanvasScalerFactor, BlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vector2 screen, reference;
        float match, factor;
    } cases[] = {
        {{1080, 1920}, {1080, 1920}, 0, 1}, {{2160, 1920}, {1080, 1920}, 0, 2},
        {{2160, 1920}, {1080, 1920}, 1, 1}, {{2160, 1920}, {1080, 1920}, 0.5f, std::sqrt(2.0f)},
        {{1800, 2880}, {1800, 2880}, 1, 1}, {{900, 1440}, {1800, 2880}, 1, 0.5f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, c.reference, c.match), c.factor, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// The scaler reads the screen size during a frame, so the new factor can be read only after
// Frames(1). Matching the height gives 960 / 1920 = 0.5, while the bounds stay in screen pixels
// and so equal the new screen size.
TEST_F(UiTest, ScreenSizeChangeRefitsTheCanvasOnTheNextFrame) {
    Object* canvas = MakeCanvas("Canvas", 0, 1);
    Screen::SetSize(540, 960);
    Frames(1);
    EXPECT_NEAR(canvas->GetComponent<CanvasScaler>()->ScaleFactor(), 0.5f, 1e-5);
    ExpectRectNear(canvas->Transform().WorldBounds(), {0, 0, 540, 960}, "canvas");
}

// The first check runs without a frame, so adding the Canvas has to size its object at once. After
// the later resize one frame is needed, as with a scaler.
TEST_F(UiTest, RootCanvasWithoutScalerCoversTheScreenAtOnePixelPerUnit) {
    Screen::SetSize(800, 600);
    Object* canvas = World().CreateObject("Overlay");
    canvas->AddComponent<Canvas>();
    ExpectRectNear(canvas->Transform().WorldBounds(), {0, 0, 800, 600}, "overlay");
    Screen::SetSize(1024, 768);
    Frames(1);
    ExpectRectNear(canvas->Transform().WorldBounds(), {0, 0, 1024, 768}, "overlay");
}

// Each offset is measured from its own anchor corner: (10, 20) from the lower left, (-30, -40)
// from the upper right. The width is therefore 1080 - 10 - 30 = 1040 and the height 1920 - 20 - 40
// = 1860. The pivot is off centre, so the setters must allow for it when they move the rectangle.
TEST_F(UiTest, OffsetsSetTheCornersInsideTheAnchors) {
    Object* canvas = MakeCanvas("Canvas");
    RectTransform& rt = canvas->CreateChild("Panel")->Transform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.25f, 0.75f};
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectRectNear(rt.WorldBounds(), {10, 20, 1080 - 40, 1920 - 60}, "panel");
    EXPECT_NEAR(rt.OffsetMin().x, 10, 1e-4);
    EXPECT_NEAR(rt.OffsetMax().y, -40, 1e-4);
    // SetSize takes the final size, not a difference to the anchors. While the anchors span the
    // canvas, a width of 100 means a sizeDelta of 100 - 1080 = -980.
    rt.SetSize({100, 50});
    EXPECT_NEAR(rt.Size().x, 100, 1e-4);
    EXPECT_NEAR(rt.Size().y, 50, 1e-4);
}

// Placement of the new parent. Each row changes a different part of it, so that a conversion which
// ignores rotation, scale or stretched anchors fails in its own row.
struct ReparentCase {
    const char* name;
    Vector2 parentPosition;
    float parentRotation;
    Vector3 parentScale;
    Vector2 parentAnchorMin, parentAnchorMax;
};

const ReparentCase ReparentCases[] = {
    {"moved", {200, -300}, 0, {1, 1, 1}, {.5f, .5f}, {.5f, .5f}},
    {"scaled", {0, 0}, 0, {2, 0.5f, 1}, {.5f, .5f}, {.5f, .5f}},
    {"rotated", {50, 50}, 90, {1, 1, 1}, {.5f, .5f}, {.5f, .5f}},
    {"rotated and scaled", {-120, 80}, 30, {1.5f, 1.5f, 1}, {.5f, .5f}, {.5f, .5f}},
    {"stretched", {0, 0}, 0, {1, 1, 1}, {0, 0}, {1, 1}},
};

class Reparenting : public UiTest, public ::testing::WithParamInterface<ReparentCase> {};

// The tile moves from a shifted, rotated parent to another one and must look the same on screen.
// SetParent therefore has to work out new local values from the tile's world placement and the new
// parent's.
TEST_P(Reparenting, WorldPositionStaysKeepsTheCorners) {
    const ReparentCase& c = GetParam();
    Object* canvas = MakeCanvas("Canvas");
    Object* from = canvas->CreateChild("From");
    from->Transform().anchoredPosition = {-100, 250};
    // The old parent is turned as well, so the tile's world rotation is -15 + 10 = -5 degrees, and
    // copying the local angle would be wrong even under an unrotated parent.
    from->Transform().localRotationZ = -15;
    Object* to = canvas->CreateChild("To");
    RectTransform& tp = to->Transform();
    tp.anchorMin = c.parentAnchorMin;
    tp.anchorMax = c.parentAnchorMax;
    // With equal anchors sizeDelta is the size itself, 300 x 400. With stretched anchors it is
    // added to the canvas size, so -100 leaves 980 x 1820.
    tp.sizeDelta = c.parentAnchorMin == c.parentAnchorMax ? Vector2{300, 400} : Vector2{-100, -100};
    tp.anchoredPosition = c.parentPosition;
    tp.localRotationZ = c.parentRotation;
    tp.localScale = c.parentScale;
    Object* tile = from->CreateChild("Tile");
    tile->Transform().anchoredPosition = {30, -40};
    tile->Transform().sizeDelta = {80, 80};
    tile->Transform().localRotationZ = 10;

    auto before = tile->Transform().WorldCorners();
    tile->SetParent(to, true);
    // Without this stop, a SetParent that did nothing would pass, since the corners would be
    // unchanged.
    ASSERT_EQ(tile->Parent(), to);
    auto after = tile->Transform().WorldCorners();
    // Uniform scales keep the shape exactly; a non-uniform parent scale keeps position and size.
    bool uniform = c.parentScale.x == c.parentScale.y;
    // A tile at -5 degrees under a scale of (2, 0.5) would be sheared, which position, rotation
    // and scale of its own cannot undo. Its corners are compared only when x and y scale alike.
    if (uniform) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-2) << c.name << " corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-2) << c.name << " corner " << i;
        }
    } else {
        // Corners 0 and 2 are opposite, so their average is the old centre. The tile's pivot is
        // left at its default, and Position() has to return that same centre.
        Vector3 p0 = tile->Transform().Position();
        EXPECT_NEAR(p0.x, (before[0].x + before[2].x) / 2, 1e-2) << c.name;
        EXPECT_NEAR(p0.y, (before[0].y + before[2].y) / 2, 1e-2) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Parents, Reparenting, ::testing::ValuesIn(ReparentCases), testsupport::ByName{});

// With false the local values stay and the tile moves on screen: half the canvas width 540, plus
// 100 for the parent, plus 5 of its own, gives x = 645.
TEST_F(UiTest, ReparentingWithoutWorldPositionKeepsLocalValues) {
    Object* canvas = MakeCanvas("Canvas");
    Object* to = canvas->CreateChild("To");
    to->Transform().anchoredPosition = {100, 100};
    Object* tile = canvas->CreateChild("Tile");
    tile->Transform().anchoredPosition = {5, 6};
    tile->SetParent(to, false);
    EXPECT_EQ(tile->Transform().anchoredPosition, Vector2(5, 6));
    EXPECT_NEAR(tile->Transform().Position().x, 540 + 100 + 5, 1e-3);
}

// The box sits at the canvas centre (540, 960), so the point (540, 1060) is 100 pixels above it.
TEST_F(UiTest, ScreenPointsMapIntoRotatedScaledRectangles) {
    Object* canvas = MakeCanvas("Canvas");
    Object* box = canvas->CreateChild("Box");
    box->Transform().localRotationZ = 90;
    box->Transform().localScale = {2, 2, 1};
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(box->Transform(), {540, 1060}, local));
    // 100 pixels up is 50 units along the box's x axis once rotated a quarter turn and doubled.
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // TransformPoint is the way back, so the round trip must return the screen point it began
    // with.
    Vector2 back = box->Transform().TransformPoint(local);
    EXPECT_NEAR(back.x, 540, 1e-3);
    EXPECT_NEAR(back.y, 1060, 1e-3);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box->Transform(), {540, 1060}));
    // This point is 201 pixels above the centre, or 100.5 local units after the scale of 2. The
    // box keeps its default size, which must reach 50 units but not 100.5.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box->Transform(), {540, 1061 + 100}));
}

}  // namespace
