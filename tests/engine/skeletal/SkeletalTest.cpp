// Skeletal clips: data checks, lengths, completion, loops, time scale and poses of parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseNames.h"
#include "WorldTest.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

class SkeletalTest : public WorldTest {
protected:
    // The clips of test_box drive parts by name: Open moves and turns Lid, Loop scales Body. The
    // children therefore need exactly these names.
    SkeletalAnimation* MakeBox() {
        Object* box = World().CreateObject("KorvelBox");
        box->CreateChild("Lid");
        box->CreateChild("Body");
        auto* anim = box->AddComponent<SkeletalAnimation>();
        EXPECT_TRUE(anim->LoadData("test_box"));
        // Records each report as clip and track, for example "Open#0". The lambda holds the
        // fixture's address, so it must not be called after the fixture is gone.
        anim->onComplete = [this](int track, const std::string& clip) {
            ends.push_back(clip + "#" + std::to_string(track));
        };
        return anim;
    }
    std::vector<std::string> ends;
};

// The steps add up to 0.5 s, then 0.7 s, which passes the clip's 0.6 s. The further second must
// add no second report, and the lid must keep the pose of its last key.
TEST_F(SkeletalTest, ClipReportsItsLengthAndCompletesOnceAtTheEnd) {
    SkeletalAnimation* anim = MakeBox();
    EXPECT_FLOAT_EQ(anim->ClipLength("Loop"), 1.0f);
    EXPECT_FLOAT_EQ(anim->ClipLength("Open"), 0.6f);  // no length given: its last key
    EXPECT_FLOAT_EQ(anim->ClipLength("Missing"), -1);
    ASSERT_TRUE(anim->Play("Open", false));
    Step(0.5);
    EXPECT_FALSE(anim->IsComplete());
    EXPECT_TRUE(ends.empty());
    Step(0.2);
    EXPECT_TRUE(anim->IsComplete());
    Step(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"Open#0"}));
    Object* lid = anim->GetObject()->Find("Lid");
    EXPECT_EQ(lid->Transform().anchoredPosition, (Vector2{0, 60}));
    EXPECT_FLOAT_EQ(lid->Transform().localRotationZ, 30);
}

TEST_F(SkeletalTest, LoopedClipReportsEveryLoopAndNeverCompletes) {
    SkeletalAnimation* anim = MakeBox();
    anim->Play("Loop", true);
    // A clip of 1 s passes its end at 1 s and 2 s, hence two reports, and the track time wraps to
    // 0.55. The tolerance of 0.02 leaves room for one frame of 1/60 s.
    Step(2.55);
    EXPECT_EQ(ends, (std::vector<std::string>{"Loop#0", "Loop#0"}));
    EXPECT_FALSE(anim->IsComplete());
    EXPECT_NEAR(anim->TrackTime(), 0.55f, 0.02f);
}

TEST_F(SkeletalTest, TimeScaleSlowsAndZeroFreezes) {
    SkeletalAnimation* anim = MakeBox();
    anim->timeScale = 0;
    anim->Play("Open", false);
    Step(1);
    EXPECT_EQ(anim->TrackTime(), 0);
    // The next second counts as 0.5 s of clip time, still short of the 0.6 s length. Nothing from
    // the frozen second may be caught up.
    anim->timeScale = 0.5f;
    Step(1);
    EXPECT_FALSE(anim->IsComplete());
    EXPECT_NEAR(anim->TrackTime(), 0.5f, 0.02f);
}

TEST_F(SkeletalTest, KeysInterpolateLinearly) {
    SkeletalAnimation* anim = MakeBox();
    anim->Play("Loop", true);
    Step(0.25);
    Vector3 s = anim->GetObject()->Find("Body")->Transform().localScale;
    EXPECT_NEAR(s.x, 1.05f, 0.005f);
    EXPECT_NEAR(s.y, 0.95f, 0.005f);
}

// The alpha of a part goes to the CanvasGroup on the child of that name, so the group is added to
// Heart before the clip plays.
TEST_F(SkeletalTest, AlphaKeysFadeThePart) {
    Object* hearts = World().CreateObject("SPHeart");
    auto* group = hearts->CreateChild("Heart")->AddComponent<CanvasGroup>();
    auto* anim = hearts->AddComponent<SkeletalAnimation>();
    ASSERT_TRUE(anim->LoadData("test_heart"));
    anim->Play("HeartBroken", false);
    Step(0.25);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.05f);
    Step(0.5);
    EXPECT_EQ(group->GetAlpha(), 0);
}

TEST_F(SkeletalTest, UnknownClipIsRefusedAndChangesNothing) {
    // Keeps the refused Play from printing to the console. The setting is shared by the process,
    // so it is turned back on at the end.
    Logger::SetConsoleOutput(false);
    SkeletalAnimation* anim = MakeBox();
    anim->Play("Loop", true);
    EXPECT_FALSE(anim->Play("Close", false));
    EXPECT_EQ(anim->CurrentClip(), "Loop");
    Logger::SetConsoleOutput(true);
}

struct BadData {
    const char* text;
    const char* mentions;
};

// Parse works on text alone, so no world is set up for these cases.
class SkeletalDataErrors : public ::testing::TestWithParam<BadData> {};

TEST_P(SkeletalDataErrors, AreReportedClearly) {
    std::string error;
    EXPECT_EQ(SkeletalData::Parse(GetParam().text, error), nullptr);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The last cases differ in one detail each: a name outside "parts", an unknown property, a
// position key of two numbers where three are needed, key times running 1 then 0, and a length of
// 0.5 that ends before the key at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletalDataErrors,
    ::testing::Values(
        BadData{"[1]", "not a JSON object"}, BadData{R"({"clips": {}})", "parts"},
        BadData{
            R"({"parts": ["A"], "clips": {"X": {"tracks": [{"part": "B", "property": "alpha", "keys": [[0, 1]]}]}}})",
            "unknown part \"B\""},
        BadData{
            R"({"parts": ["A"], "clips": {"X": {"tracks": [{"part": "A", "property": "skew", "keys": [[0, 1]]}]}}})",
            "property"},
        BadData{
            R"({"parts": ["A"], "clips": {"X": {"tracks": [{"part": "A", "property": "position", "keys": [[0, 1]]}]}}})",
            "[time, x, y]"},
        BadData{
            R"({"parts": ["A"], "clips": {"X": {"tracks": [{"part": "A", "property": "alpha", "keys": [[1, 1], [0, 0]]}]}}})",
            "in order"},
        BadData{
            R"({"parts": ["A"], "clips": {"X": {"length": 0.5, "tracks": [{"part": "A", "property": "alpha", "keys": [[1, 1]]}]}}})",
            "length"}),
    [](const auto& info) {
        // gtest needs distinct test names, which the index provides. The mentions contain
        // brackets, quotes and spaces that are not allowed in such a name, hence the pass through
        // TestName.
        return testsupport::TestName("Case " + std::to_string(info.index) + " " + info.param.mentions);
    });

}  // namespace
