// The star widget: reset, a single fill when reached, and the flight out to its final place.
#include "UiFixture.h"
#include "ui/ImgStar.h"

// Builds a star by hand under a test canvas and follows it through its life: reset, fill, flight
// to another parent. Time is advanced in steps, so the checks look at chosen moments of the
// tweens. A reset must come before a fill can run again, and the setup already performs one.
class ImgStarTest : public UiTest {
protected:
    void SetUp() override {
        engine::Object* canvas = MakeCanvas("Root");
        engine::Object* o = canvas->CreateChild("ImgStar");
        o->AddComponent<engine::Image>();
        star = o->AddComponent<ImgStar>();
        star->EffTrail = o->CreateChild("EffTrail");
        star->ImgLight = o->CreateChild("ImgLight");
        outParent = canvas->CreateChild("Out");
        // Scale and rotation are spoiled on purpose so that the reset has something to undo; the
        // child references are set earlier because the reset changes both children.
        o->Transform().localScale = {2, 2, 1};
        o->Transform().localRotationZ = 30;
        star->ResetState(120);
    }
    ImgStar* star = nullptr;
    engine::Object* outParent = nullptr;
};

TEST_F(ImgStarTest, ResetPutsTheStarBackEmptyAndUnturnedWithItsTrailHidden) {
    const engine::RectTransform& rt = star->Transform();
    EXPECT_EQ(rt.localScale.x, 1);
    EXPECT_EQ(rt.localRotationZ, 0);
    EXPECT_EQ(star->GetComponent<engine::Image>()->GetFillAmount(), 0);
    EXPECT_FALSE(star->EffTrail->ActiveSelf());
    EXPECT_EQ(star->ImgLight->Transform().anchoredPosition.x, 50);
    EXPECT_FALSE(star->Complete());
}

TEST_F(ImgStarTest, ReachingFillsOnceAndAResetAllowsItAgain) {
    auto* image = star->GetComponent<engine::Image>();
    star->ReachState(0.5f);
    Step(0.25);
    float half = image->GetFillAmount();
    // The bounds are wide because the test asks for a fill in progress, not for a particular
    // easing curve.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    // This second call must be ignored: the first fill ends at 0.5 seconds, and the next step
    // reaches 0.65, whereas a restarted fill of 5 seconds would still be far from 1.
    star->ReachState(5);
    Step(0.4);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1);
    star->ResetState(0);
    star->ReachState(0.1f);
    Step(0.2);
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 1);
}

TEST_F(ImgStarTest, TheFlightShowsTheStarThenEndsAtTheFinalPlaceShrunkWithTheTrailHidden) {
    // The word final is reserved in C++ only in certain positions, so it is a valid variable name
    // here.
    const engine::Vector3 show{540, 1200, 0}, final{900, 1800, 0};
    star->CompleteAniSeq(0.2f, show, final, 45, outParent);
    // Checked before time advances, so the star changes parent in the call itself.
    EXPECT_EQ(star->GetObject()->Parent(), outParent);
    Step(0.1);
    EXPECT_FALSE(star->EffTrail->ActiveSelf());
    // After the first leg and the growth to 5, during the hold.
    Step(0.2 + 0.75 + 0.5);
    engine::RectTransform& rt = star->Transform();
    EXPECT_NEAR(rt.Position().x, show.x, 1);
    EXPECT_NEAR(rt.Position().y, show.y, 1);
    EXPECT_NEAR(rt.localScale.x, 5, 0.01f);
    EXPECT_NEAR(star->ImgLight->Transform().anchoredPosition.x, -50, 0.01f);
    EXPECT_NEAR(star->ShadowDistance().x, 3, 0.01f);
    EXPECT_NEAR(star->ShadowDistance().y, -5, 0.01f);
    // Brings the total to 3.55 seconds, past the end of the flight, where scale and shadow have
    // gone to zero and the turn is a full 360.
    Step(2);
    EXPECT_NEAR(rt.Position().x, final.x, 1);
    EXPECT_NEAR(rt.Position().y, final.y, 1);
    EXPECT_NEAR(rt.localScale.x, 0, 0.01f);
    EXPECT_NEAR(rt.localRotationZ, 360, 0.01f);
    EXPECT_NEAR(star->ShadowDistance().x, 0, 0.01f);
    EXPECT_FALSE(star->EffTrail->ActiveSelf());
}
