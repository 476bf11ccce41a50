// Point and ray queries over polygon colliders, and outlines traced from sprite alpha.
#include <cmath>
#include <numbers>

#include "UiFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"

using namespace engine;

namespace {

// An L-shaped (concave) outline on an object at the canvas centre.
class PhysicsTest : public UiTest {
protected:
    // The outline is a foot 100 wide and 40 high with an upright 40 wide and 100 high on its left.
    // The notch above the foot tells a true polygon test from a bounding box, since (80, 80) is in
    // the box but outside the shape.
    PhysicsTest() {
        canvas = MakeCanvas("Canvas");
        Object* o = canvas->CreateChild("Piece");
        ell = o->AddComponent<PolygonCollider2D>();
        ell->SetPoints({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}});
    }
    Object* canvas;
    PolygonCollider2D* ell;
};

// A quarter turn maps (x, y) to (-y, x), so the point (80, 20) in the foot moves to (-20, 80). The
// direct test on the collider and the query over the world must agree in each case.
TEST_F(PhysicsTest, OverlapPointFollowsTheOutlineAndTheTransform) {
    struct Case {
        const char* name;
        float rotation;
        Vector2 point;  // offset from the centre
        bool hit;
    } cases[] = {
        {"in the foot", 0, {80, 20}, true},
        {"in the notch", 0, {80, 80}, false},
        {"on an edge", 0, {100, 20}, true},
        {"outside", 0, {-10, 20}, false},
        {"turned a quarter: foot now points up", 90, {-20, 80}, true},
        {"turned a quarter: old foot is empty", 90, {80, 20}, false},
    };
    for (auto& c : cases) {
        // Set for each case, also when it is 0, so no case depends on the rotation left by the one
        // before.
        ell->Transform().localRotationZ = c.rotation;
        EXPECT_EQ(ell->OverlapPoint(Centre + c.point), c.hit) << c.name;
        EXPECT_EQ(Physics2D::OverlapPointAll(Centre + c.point).size(), c.hit ? 1u : 0u) << c.name;
    }
}

TEST_F(PhysicsTest, OverlapPointAllReportsEveryColliderInHierarchyOrder) {
    Object* second = canvas->CreateChild("Second");
    second->AddComponent<PolygonCollider2D>()->SetPoints({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    // The point (10, 10) lies in both the L and the square, and the L comes first because its
    // object was created first under the canvas.
    auto hits = Physics2D::OverlapPointAll(Centre + Vector2{10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], ell);
    EXPECT_EQ(hits[1]->Name(), "Second");
    // Colliders of inactive objects drop out of the queries, which leaves the L alone.
    second->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPointAll(Centre + Vector2{10, 10}).size(), 1u);
}

// The ray down from (80, 200) meets the foot's top at y = 40, a distance of 160. The edge at
// distance 50 is out of reach for a ray of length 49. A ray that starts inside hits at distance 0,
// with a normal pointing back against its direction.
TEST_F(PhysicsTest, RaycastFindsTheNearestCrossing) {
    struct Case {
        Vector2 origin, direction;
        float distance;
        bool hit;
        float expectedDistance;
        Vector2 normal;
    } cases[] = {
        {{-50, 20}, {1, 0}, 1000, true, 50, {-1, 0}},
        {{80, 200}, {0, -1}, 1000, true, 160, {0, 1}},  // passes over the notch, lands on the foot's top
        {{-50, 20}, {1, 0}, 49, false, 0, {}},
        {{-50, 20}, {-1, 0}, 1000, false, 0, {}},
        {{20, 20}, {1, 0}, 10, true, 0, {-1, 0}},  // starting inside
    };
    for (auto& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(Centre + c.origin, c.direction, c.distance);
        ASSERT_EQ(static_cast<bool>(hit), c.hit) << c.origin.x << "," << c.origin.y;
        // A miss has no distance or normal to compare, and the table holds just fillers for them.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    }
}

// A flat-topped hexagon mask of the given size, opaque inside.
Bitmap HexagonMask(int size) {
    Bitmap b(size, size);
    // The radius is a pixel short of half the size, which leaves a transparent border. For size
    // 100 the side points are at x = 1 and 99, and the flat edges at about y = 7.6 and 92.4.
    float r = size / 2.0f - 1, c = size / 2.0f;
    std::vector<Vector2> hex;
    for (int i = 0; i < 6; ++i) {
        float a = std::numbers::pi_v<float> / 3 * static_cast<float>(i);
        hex.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    // Pixels are tested at their centres, hence the half added to both coordinates.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (PolygonCollider2D::Contains(hex, {x + 0.5f, y + 0.5f}))
                b.SetPixel(x, y, {255, 255, 255, 255});
    return b;
}

TEST(SpriteOutlineTrace, HexagonOutlineHoldsTheCentreAndNotTheCorners) {
    Bitmap mask = HexagonMask(100);
    auto outline = SpriteOutline::Trace(mask, {0, 0, 100, 100}, 128, 1.5f);
    ASSERT_GE(outline.size(), 6u);
    // Simplification leaves a handful of corners, not one per pixel step.
    EXPECT_LT(outline.size(), 24u);
    EXPECT_TRUE(PolygonCollider2D::Contains(outline, {50, 50}));
    for (Vector2 corner : {Vector2{1, 1}, Vector2{99, 1}, Vector2{1, 99}, Vector2{99, 99}})
        EXPECT_FALSE(PolygonCollider2D::Contains(outline, corner)) << corner.x << "," << corner.y;
    // Points near the flat top edge and the pointed sides, just inside and just outside.
    EXPECT_TRUE(PolygonCollider2D::Contains(outline, {50, 10}));
    // The flat edge is at about 7.6, so 10 is inside and 4 outside, both further away than the
    // simplification tolerance of 1.5.
    EXPECT_FALSE(PolygonCollider2D::Contains(outline, {50, 4}));
    EXPECT_TRUE(PolygonCollider2D::Contains(outline, {95, 50}));
    // At y = 15 the slanted side is at about x = 79, so 90 lies outside although it is well within
    // the image.
    EXPECT_FALSE(PolygonCollider2D::Contains(outline, {90, 15}));
}

TEST(SpriteOutlineTrace, KeepsTheLargestRegionAndIgnoresTransparentImages) {
    Bitmap b(20, 20);
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x) b.SetPixel(x, y, {0, 0, 0, 255});
    // A single opaque pixel apart from the 10 x 10 block forms a second, smaller region, which the
    // trace must drop.
    b.SetPixel(17, 17, {0, 0, 0, 255});
    auto outline = SpriteOutline::Trace(b, {0, 0, 20, 20}, 1, 0.5f);
    EXPECT_TRUE(PolygonCollider2D::Contains(outline, {7, 7}));
    EXPECT_FALSE(PolygonCollider2D::Contains(outline, {17.5f, 17.5f}));
    // With no opaque pixel there is no region, and the result is an empty outline, not a failure.
    EXPECT_TRUE(SpriteOutline::Trace(Bitmap(8, 8), {0, 0, 8, 8}).empty());
}

// Follows an outline from sprite to collider to world space, then replaces the traced shape by one
// given with the sprite.
TEST_F(UiTest, ColliderFromASpriteHitTestsInWorldSpace) {
    auto tex = std::make_shared<Texture>(HexagonMask(100), "hex");
    auto sprite = Sprite::Create(tex);
    Object* canvas = MakeCanvas("Canvas");
    Object* tile = canvas->CreateChild("Tile");
    // Sprite units are pixels / 100: scale by 100 so that the outline covers the 100-unit tile.
    tile->Transform().localScale = {100, 100, 1};
    auto* c = SpriteOutline::AddCollider(*tile, *sprite);
    EXPECT_TRUE(c->IsTrigger());
    EXPECT_TRUE(c->OverlapPoint(Centre));
    // The corner of the tile, inside its square but outside the hexagon.
    EXPECT_FALSE(c->OverlapPoint(Centre + Vector2{48, 48}));
    // The centroid is in the sprite's local units, where the whole tile is 1 wide, so the
    // tolerance amounts to 5 pixels.
    EXPECT_NEAR(c->Centroid().x, 0, 0.05f);
    // An outline from metadata (normalised, y down) wins over tracing.
    sprite->SetOutlineHint({{0, 0}, {1, 0}, {0, 1}});
    auto pts = SpriteOutline::ForSprite(*sprite);
    ASSERT_EQ(pts.size(), 3u);
    // The hint is moved to a centred origin and flipped to y up: (x, y) becomes (x - 0.5, 0.5 -
    // y), so (0, 0) gives (-0.5, 0.5).
    EXPECT_EQ(pts[0], Vector2(-0.5f, 0.5f));
    EXPECT_EQ(pts[2], Vector2(-0.5f, -0.5f));
}

}  // namespace
