// The half-turn spinner and the title banner's opening.
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/HeaderTitleBanner.h"
#include "ui/SideStartAni.h"

// Steps simulated time and compares angles, alpha and scale with the values each animation should
// have at that moment. The spinner adds 180 degrees a second to its starting angle, so from 20 it
// reaches 110 after 0.5 s. The banner tests follow one sequence through its stages and then cut it
// short.
TEST_F(UiTest, SideStartAniTurnsItsCentreHalfATurnASecondFromWhereItWasAndStopsWhenDisabled) {
    engine::Object* o = World().CreateObject("Side");
    o->SetActive(false);
    auto* ani = o->AddComponent<SideStartAni>();
    engine::Object* centre = o->CreateChild("Center");
    centre->Transform().localRotationZ = 20;
    ani->_center = &centre->Transform();
    o->SetActive(true);
    Step(0.5);
    EXPECT_NEAR(centre->Transform().localRotationZ, 110, 2);
    // Each second starts again from the first angle.
    Step(0.75);
    // At 1.25 s the spinner is 0.25 s into its second cycle: 20 + 0.25 * 180 = 65.
    EXPECT_NEAR(centre->Transform().localRotationZ, 65, 2);
    o->SetActive(false);
    float stopped = centre->Transform().localRotationZ;
    Step(0.5);
    EXPECT_EQ(centre->Transform().localRotationZ, stopped);
}

TEST_F(UiTest, HeaderTitleBannerFadesInThenSpringsOpenToItsFullWidth) {
    engine::Object* o = MakeCanvas("Root")->CreateChild("HeaderTitleBanner");
    auto* banner = o->AddComponent<HeaderTitleBanner>();
    banner->ScaleAnim();
    auto* group = o->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetAlpha(), 0);
    EXPECT_EQ(o->Transform().localScale.x, 0);
    // The scale stays near 0 until the fade is done at 0.6 s. It then overshoots to 1.15 at about
    // 0.85 s, dips to 0.85 at about 1.03 s and settles at exactly 1.
    Step(0.6);
    EXPECT_NEAR(group->GetAlpha(), 1, 0.01f);
    EXPECT_NEAR(o->Transform().localScale.x, 0, 0.1f);
    Step(0.25);
    EXPECT_NEAR(o->Transform().localScale.x, 1.15f, 0.05f);
    Step(0.18);
    EXPECT_NEAR(o->Transform().localScale.x, 0.85f, 0.05f);
    Step(0.5);
    EXPECT_FLOAT_EQ(o->Transform().localScale.x, 1);
}

TEST_F(UiTest, HeaderTitleBannerDestroyedMidwayEndsItsAnimation) {
    engine::Object* o = MakeCanvas("Root")->CreateChild("HeaderTitleBanner");
    engine::Sequence seq = o->AddComponent<HeaderTitleBanner>()->ScaleAnim();
    Step(0.3);
    World().Destroy(o);
    // Runs past the sequence's whole length, with its target already destroyed.
    Step(1.5);
    EXPECT_FALSE(seq.IsActive());
}
