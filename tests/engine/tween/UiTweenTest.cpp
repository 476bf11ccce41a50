// Tweens on UI components: alpha of groups and graphics, colour, fill, material floats, world moves.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "engine/gfx/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Runs tweens against live UI objects and checks the values the components hold afterwards. A test
// builds its object, starts the tweens through Tweens, then advances world time with Step, so
// nothing is compared until the simulated seconds have passed. End values are mostly compared
// exactly, so a tween has to land on its target and not merely near it.
class UiTweenTest : public WorldTest {};

TEST_F(UiTweenTest, FadesColourAndFillReachTheirTargets) {
    Object* o = World().CreateObject("UIBase");
    auto* group = o->AddComponent<CanvasGroup>();
    auto* image = o->AddComponent<Image>();
    group->SetAlpha(0);
    Tweens::Fade(*group, 1, 0.3).SetEase(Ease::OutQuart);
    Tweens::ToColor(*image, Color{1, 0, 0, 1}, 0.3);
    Tweens::Fill(*image, 0.25f, 0.3);
    Step(0.3);
    EXPECT_EQ(group->GetAlpha(), 1);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(image->GetFillAmount(), 0.25f);
    Tweens::Fade(*image, 0, 0.2);
    Step(0.2);
    EXPECT_EQ(image->GetAlpha(), 0);
}

TEST_F(UiTweenTest, FadeOfADestroyedGraphicStops) {
    Object* o = World().CreateObject("Img");
    auto* image = o->AddComponent<Image>();
    Tween t = Tweens::Fade(*image, 0, 1);
    Step(0.2);
    World().Destroy(o);
    Step(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(UiTweenTest, MaterialFloatIsWrittenOnEveryUpdate) {
    auto material = std::make_shared<Material>(nullptr);
    material->SetFloat("_Rate2", 1);
    int updates = 0;
    Tweens::MaterialFloat(material, "_Rate2", 0, 0.3).SetDelay(0.2).OnUpdate([&] { ++updates; });
    // The delay uses up 0.2 s, so the tween is 0.1 s into its 0.3 s and the value lies strictly
    // between 1 and 0.
    Step(0.3);
    EXPECT_GT(material->GetFloat("_Rate2"), 0);
    EXPECT_LT(material->GetFloat("_Rate2"), 1);
    Step(0.2);
    EXPECT_EQ(material->GetFloat("_Rate2"), 0);
    EXPECT_GE(updates, 18);
}

TEST_F(UiTweenTest, WorldMoveEndsAtTheWorldPointUnderAMovedParent) {
    Object* parent = World().CreateObject("Parent");
    parent->Transform().anchoredPosition = {200, 100};
    parent->Transform().localScale = {2, 2, 1};
    Object* child = parent->CreateChild("Coin");
    // Taken as a local position, the target would end at 200 + 2 * 10 = 220 in x; reaching world x
    // 10 needs local (10 - 200) / 2 = -95.
    Tweens::Move(child->Transform(), Vector3{10, 20, 0}, 0.2);
    Step(0.2);
    Vector3 p = child->Transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.y, 20, 1e-3f);
}

}  // namespace
