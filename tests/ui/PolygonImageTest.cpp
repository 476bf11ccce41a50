// Images that take touches only inside their polygon.
#include "UiFixture.h"
#include "ui/PolygonImage.h"

namespace {
struct HitCase {
    engine::Vector2 local;  // from the image's centre
    bool hitsTriangle;
};
// A 200 x 200 image with a triangle over its lower-left half.
const HitCase HitCases[] = {
    {{-50, -50}, true}, {{-90, 80}, true}, {{0, 0}, true}, {{60, 60}, false}, {{90, -20}, false},
};
}  // namespace

TEST_F(UiTest, APolygonImageWithoutAPolygonTakesEveryPointAndWithOneOnlyThoseInside) {
    engine::Object* o = MakeCanvas("Root")->CreateChild("Tile");
    o->Transform().sizeDelta = {200, 200};
    auto* image = o->AddComponent<PolygonImage>();
    for (const HitCase& c : HitCases)
        EXPECT_TRUE(image->IsRaycastLocationValid(o->Transform().TransformPoint(c.local)))
            << c.local.x << "," << c.local.y;
    auto* polygon = o->AddComponent<engine::PolygonCollider2D>();
    polygon->SetPoints({{-100, -100}, {100, -100}, {-100, 100}});
    image->Init(polygon);
    for (const HitCase& c : HitCases)
        EXPECT_EQ(image->IsRaycastLocationValid(o->Transform().TransformPoint(c.local)), c.hitsTriangle)
            << c.local.x << "," << c.local.y;
    // A polygon that is gone leaves the whole rectangle hitting again.
    World().Destroy(polygon);
    Frames(1);
    EXPECT_TRUE(image->IsRaycastLocationValid(o->Transform().TransformPoint({60, 60})));
}
