// Tweens on the virtual clock: eases, moves, loops, sequences, control by id and target, lifetimes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseNames.h"
#include "WorldTest.h"
#include "core/TestManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float atHalf;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, the middle within 1e-4. The exact ends matter for curves whose
// plain formula misses them: 2^(10(t-1)) for InExpo gives about 0.001 at t = 0, not 0.
TEST_P(EaseValues, StartAtZeroEndAtOneAndHitTheHalfWayValue) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0), 0.f);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-4f);
}

// An Out ease is its In ease turned round, so the two half-way values add up to 1: InQuad gives
// 0.5 * 0.5 = 0.25 and OutQuad 0.75, InBack gives -0.0876975 and OutBack 1.0876975. The InOut
// eases meet at 0.5 by symmetry. Elastic and Back leave the range 0..1, so values must not be
// clamped.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseValues,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InSine", Ease::InSine, 0.292893f},
        EaseCase{"OutSine", Ease::OutSine, 0.707107f}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
        EaseCase{"InQuad", Ease::InQuad, 0.25f}, EaseCase{"OutQuad", Ease::OutQuad, 0.75f},
        EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f}, EaseCase{"InCubic", Ease::InCubic, 0.125f},
        EaseCase{"OutCubic", Ease::OutCubic, 0.875f}, EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f},
        EaseCase{"InQuart", Ease::InQuart, 0.0625f}, EaseCase{"OutQuart", Ease::OutQuart, 0.9375f},
        EaseCase{"InOutQuart", Ease::InOutQuart, 0.5f}, EaseCase{"InQuint", Ease::InQuint, 0.03125f},
        EaseCase{"OutQuint", Ease::OutQuint, 0.96875f}, EaseCase{"InOutQuint", Ease::InOutQuint, 0.5f},
        EaseCase{"InExpo", Ease::InExpo, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, 0.96875f},
        EaseCase{"InOutExpo", Ease::InOutExpo, 0.5f}, EaseCase{"InCirc", Ease::InCirc, 0.133975f},
        EaseCase{"OutCirc", Ease::OutCirc, 0.866025f}, EaseCase{"InOutCirc", Ease::InOutCirc, 0.5f},
        EaseCase{"InElastic", Ease::InElastic, -0.015625f},
        EaseCase{"OutElastic", Ease::OutElastic, 1.015625f},
        EaseCase{"InOutElastic", Ease::InOutElastic, 0.5f}, EaseCase{"InBack", Ease::InBack, -0.0876975f},
        EaseCase{"OutBack", Ease::OutBack, 1.0876975f}, EaseCase{"InOutBack", Ease::InOutBack, 0.5f},
        EaseCase{"InBounce", Ease::InBounce, 0.234375f}, EaseCase{"OutBounce", Ease::OutBounce, 0.765625f},
        EaseCase{"InOutBounce", Ease::InOutBounce, 0.5f}),
    testsupport::ByName{});

class TweenTest : public WorldTest {
protected:
    // The reference points into an object that the world owns, so it is valid only while that
    // object and world exist.
    RectTransform& MakeRect(const char* name = "Box") { return World().CreateObject(name)->Transform(); }
};

TEST_F(TweenTest, InSineMoveOfPointTwoSecondsEndsExactlyAtItsTarget) {
    RectTransform& rt = MakeRect();
    rt.anchoredPosition = {10, -3};
    bool done = false;
    Tweens::AnchorPos(rt, {123.456f, 78.9f}, 0.2).SetEase(Ease::InSine).OnComplete([&] { done = true; });
    Step(0.1);
    EXPECT_GT(rt.anchoredPosition.x, 10);
    EXPECT_LT(rt.anchoredPosition.x, 123.456f);
    EXPECT_FALSE(done);
    Step(0.1);
    // Compared without tolerance: the last frame has to land on the target itself, not on an
    // interpolation that rounds close to it. The finished tween must also no longer count as
    // running on its target.
    EXPECT_EQ(rt.anchoredPosition, (Vector2{123.456f, 78.9f}));
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tweens::IsTweeningTarget(&rt));
}

TEST_F(TweenTest, DelayHoldsStartUntilItHasPassed) {
    RectTransform& rt = MakeRect();
    int starts = 0;
    // The tween runs from 0.5 s to 1.0 s. The steps stop at 0.45 s, before the start, then at 0.55
    // s, just after it, and at 1.05 s, past the end.
    Tweens::Scale(rt, 2.f, 0.5).SetDelay(0.5).OnStart([&] { ++starts; });
    Step(0.45);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(rt.localScale, Vector3::One());
    Step(0.1);
    EXPECT_EQ(starts, 1);
    Step(0.5);
    EXPECT_EQ(rt.localScale, (Vector3{2, 2, 2}));
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAndRelativeAddsToIt) {
    RectTransform& rt = MakeRect();
    // Relative makes 0.25 a distance, not a target: the start value of 5 read after the delay
    // gives an end of 5.25. The step of 1.2 s covers the 0.1 s delay and the 1 s run.
    Tweens::AnchorPosY(rt, 0.25f, 1).SetRelative().SetDelay(0.1).SetEase(Ease::Linear);
    rt.anchoredPosition.y = 5;  // changed before the delay ends: the tween starts from here
    Step(1.2);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 5.25f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndComesBack) {
    RectTransform& rt = MakeRect();
    rt.localScale = {1, 1, 1};
    // From turns the tween round: the given 0 becomes the start and the present scale becomes the
    // end. The start is written at once, before any frame runs, so the old scale is never shown in
    // between.
    Tweens::Scale(rt, 0.f, 0.2).From();
    EXPECT_EQ(rt.localScale, (Vector3{0, 0, 0}));
    Step(0.2);
    EXPECT_EQ(rt.localScale, Vector3::One());
}

// The field after is the time in seconds at which the value is checked, and loops of -1 means
// endless.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double after;
    float expected;  // a linear 0 -> 10 tween of 1 s
    bool stillRunning;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValueFollowsTheLoopPattern) {
    const LoopCase& c = GetParam();
    float v = 0;
    int steps = 0;
    Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 10.f, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; });
    Step(c.after);
    EXPECT_NEAR(v, c.expected, 1e-3f) << c.name;
    EXPECT_EQ(t.IsActive(), c.stillRunning) << c.name;
}

// Each loop lasts 1 s. Yoyo at 1.25 s is a quarter of the way back, 10 - 2.5 = 7.5. Endless yoyo
// at 7.5 s has seven legs behind it and is half way through the eighth, which runs backwards, so
// 5. An even number of yoyo loops ends at the start, an odd number at the end.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"restart, mid second loop", 2, LoopType::Restart, 1.5, 5, true},
                      LoopCase{"restart, done", 2, LoopType::Restart, 2.0, 10, false},
                      LoopCase{"yoyo, on the way back", 2, LoopType::Yoyo, 1.25, 7.5f, true},
                      LoopCase{"yoyo, two loops end at the start", 2, LoopType::Yoyo, 2.0, 0, false},
                      LoopCase{"yoyo, three loops end at the end", 3, LoopType::Yoyo, 3.0, 10, false},
                      LoopCase{"endless yoyo, far on", -1, LoopType::Yoyo, 7.5, 5, true},
                      LoopCase{"endless restart, far on", -1, LoopType::Restart, 6.25, 2.5f, true}),
    testsupport::ByName{});

TEST_F(TweenTest, EndlessYoyoCountsEachLegAndNeverCompletes) {
    float v = 0;
    int legs = 0;
    bool completed = false;
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.5)
        .SetLoops(-1, LoopType::Yoyo)
        .OnStepComplete([&] { ++legs; })
        .OnComplete([&] { completed = true; });
    // Legs of 0.5 s end at 0.5, 1.0, 1.5, 2.0 and 2.5 s, which makes five. Each direction counts
    // as a loop of its own.
    Step(2.6);
    EXPECT_EQ(legs, 5);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SequenceFiresCallbacksInOrderAtTheirTimes) {
    RectTransform& rt = MakeRect();
    std::vector<std::string> log;
    // Builds a callback that logs its name with the virtual time in rounded hundredths. The first
    // frame at 1/60 s gives 1.67 + 0.5, cut to 2, hence "begin@2".
    auto mark = [&](std::string what) {
        return [&log, what, &world = World()] {
            log.push_back(what + "@" + std::to_string(static_cast<int>(world.Time().time * 100 + 0.5)));
        };
    };
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(mark("begin"));
    // Append puts the move at 0 to 0.5 s, and Join starts the scale together with it, so that one
    // ends at 0.25 s. The interval then extends the sequence to 1.0 s, where the next callback
    // goes.
    s.Append(Tweens::AnchorPosX(rt, 100, 0.5).OnComplete(mark("moved")));
    s.Join(Tweens::Scale(rt, 2.f, 0.25).OnComplete(mark("scaled")));
    s.AppendInterval(0.5);
    s.AppendCallback(mark("after interval"));
    // Insert and InsertCallback take absolute times within the sequence and do not move its end.
    // That is why they can come after the interval here and still fire at 0.3 s and 0.1 s.
    s.InsertCallback(0.3, mark("inserted"));
    s.Insert(0.1, Tweens::RotateZ(rt, 90, 0.1).OnStart(mark("rotate start")));
    s.OnComplete(mark("done"));
    Step(1.1);
    // In hundredths of a second; the first frame (1/60 s) already plays the sequence's time 0.
    EXPECT_THAT(log, ::testing::ElementsAre("begin@2", "rotate start@10", "scaled@25", "inserted@30",
                                            "moved@50", "after interval@100", "done@100"));
    EXPECT_EQ(rt.anchoredPosition.x, 100);
    EXPECT_EQ(rt.localRotationZ, 90);
}

TEST_F(TweenTest, SequenceStepsChainFromEachOthersEndValues) {
    RectTransform& rt = MakeRect();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::AnchorPosX(rt, 10, 0.2));
    // A linear ease makes half the time half the way. At 0.3 s this tween is half done: 10 + (30 -
    // 10) / 2 = 20.
    s.Append(Tweens::AnchorPosX(rt, 30, 0.2).SetEase(Ease::Linear));
    Step(0.3);
    EXPECT_NEAR(rt.anchoredPosition.x, 20, 0.5f);  // half way from 10, not from 0
    Step(0.1);
    EXPECT_EQ(rt.anchoredPosition.x, 30);
}

TEST_F(TweenTest, CompleteWithCallbacksRunsTheChainOnce) {
    RectTransform& rt = MakeRect();
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { log.push_back("a"); });
    s.Append(Tweens::AnchorPosX(rt, 50, 1).OnComplete([&] { log.push_back("move"); }));
    s.AppendCallback([&] { log.push_back("b"); });
    s.OnComplete([&] { log.push_back("end"); });
    Step(0.1);
    // "a" has already fired in the first frames, so completing runs only the callbacks still
    // ahead, in their order. The following two seconds show that none of them fires again later.
    s.Complete(true);
    Step(2);
    EXPECT_THAT(log, ::testing::ElementsAre("a", "move", "b", "end"));
    EXPECT_EQ(rt.anchoredPosition.x, 50);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompleteWithoutCallbacksJumpsToTheEndSilently) {
    RectTransform& rt = MakeRect();
    int calls = 0;
    Tweens::AnchorPosX(rt, 50, 1).SetId("jump").OnComplete([&] { ++calls; });
    // The return value is the number of tweens completed. No frame has run yet, so a tween must be
    // able to jump to its end before it has started.
    EXPECT_EQ(Tweens::Complete("jump", false), 1);
    EXPECT_EQ(rt.anchoredPosition.x, 50);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Tweens::IsTweening("jump"));
}

TEST_F(TweenTest, KillByIdStopsOnlyTweensWithThatId) {
    RectTransform& a = MakeRect("A");
    RectTransform& b = MakeRect("B");
    Tweens::AnchorPosX(a, 100, 1).SetId("AniBreathA");
    Tweens::AnchorPosX(b, 100, 1).SetId("AniBreathB");
    Step(0.5);
    // Kill leaves the property where it is, neither at the end nor back at the start. The other
    // tween has had 1.1 s in all by the end, so it lands on 100.
    float stopped = a.anchoredPosition.x;
    EXPECT_EQ(Tweens::Kill("AniBreathA"), 1);
    EXPECT_FALSE(Tweens::IsTweening("AniBreathA"));
    Step(0.6);
    EXPECT_EQ(a.anchoredPosition.x, stopped);
    EXPECT_EQ(b.anchoredPosition.x, 100);
}

TEST_F(TweenTest, KillByTargetStopsEveryTweenOnIt) {
    RectTransform& a = MakeRect("A");
    RectTransform& b = MakeRect("B");
    Tweens::AnchorPosX(a, 100, 1);
    Tweens::Scale(a, 3.f, 1);
    Tweens::Scale(b, 3.f, 1);
    Step(0.2);
    // Both the position and the scale tween have a's transform as their target, so two are killed,
    // while the tween on b plays on.
    EXPECT_EQ(Tweens::KillTarget(&a), 2);
    EXPECT_FALSE(Tweens::IsTweeningTarget(&a));
    EXPECT_TRUE(Tweens::IsTweeningTarget(&b));
    Vector3 scale = a.localScale;
    Step(1);
    EXPECT_EQ(a.localScale, scale);
    EXPECT_EQ(b.localScale, (Vector3{3, 3, 3}));
}

TEST_F(TweenTest, KillWithCompleteLandsAndCallsBack) {
    RectTransform& rt = MakeRect();
    bool done = false;
    Tweens::AnchorPosX(rt, 7, 1).SetId("k").OnComplete([&] { done = true; });
    // With true, the tween is first brought to its end value and reports completion, both before
    // Kill returns. Without it, as in the tests above, the value stays where it was.
    Tweens::Kill("k", true);
    EXPECT_EQ(rt.anchoredPosition.x, 7);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    RectTransform& rt = MakeRect();
    Tween t = Tweens::AnchorPosX(rt, 100, 1).SetEase(Ease::Linear).SetId("p");
    Step(0.5);
    EXPECT_EQ(Tweens::Pause("p"), 1);
    float held = rt.anchoredPosition.x;
    Step(1);
    EXPECT_EQ(rt.anchoredPosition.x, held);
    // A paused tween still exists, so the plain query finds it. The second argument narrows the
    // query to tweens that are actually playing.
    EXPECT_TRUE(Tweens::IsTweening("p"));
    EXPECT_FALSE(Tweens::IsTweening("p", true));
    Tweens::Play("p");
    // The paused second does not count: 0.5 s before and 0.5 s after make up the full 1 s.
    Step(0.5);
    EXPECT_EQ(rt.anchoredPosition.x, 100);
}

TEST_F(TweenTest, KeptTweenRestartsFromTheBeginningEachTime) {
    RectTransform& rt = MakeRect();
    int completes = 0;
    // Without SetAutoKill(false) the tween would be gone after its first completion and could not
    // be restarted. The two yoyo loops form one press: down to 0.8 at 0.1 s, back to 1 at 0.2 s,
    // and a single completion after both.
    Tween press = Tweens::Scale(rt, 0.8f, 0.1).SetLoops(2, LoopType::Yoyo).SetAutoKill(false).OnComplete([&] {
        ++completes;
    });
    // Tweens start playing by themselves, so this one is held until it is asked for. The half
    // second that follows must leave the scale alone.
    press.Pause();
    Step(0.5);
    EXPECT_EQ(rt.localScale, Vector3::One());
    press.Restart();
    Step(0.1);
    EXPECT_NEAR(rt.localScale.x, 0.8f, 1e-4f);
    Step(0.1);
    EXPECT_EQ(rt.localScale, Vector3::One());
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(press.IsActive());
    press.Restart();
    Step(0.2);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, RestartMidwayPutsTheStartValueBackAtOnce) {
    RectTransform& rt = MakeRect();
    Tween t = Tweens::AnchorPosX(rt, 100, 1).SetId("r");
    Step(0.5);
    // The start value is written inside Restart, so it can be checked without a frame. The half
    // already played is lost, and the tween needs the full second again.
    EXPECT_EQ(Tweens::Restart("r"), 1);
    EXPECT_EQ(rt.anchoredPosition.x, 0);
    Step(1);
    EXPECT_EQ(rt.anchoredPosition.x, 100);
}

TEST_F(TweenTest, RewindThenKillLeavesTheStartValue) {
    RectTransform& rt = MakeRect();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(rt, 1.1f, 0.25).SetLoops(2, LoopType::Yoyo));
    s.AppendInterval(1.5);
    // One breath lasts 2 s: 0.25 s out, 0.25 s back and 1.5 s of rest. The check at 0.2 s falls in
    // the outward part, where the scale is above 1.
    s.SetLoops(-1).SetId("AniBreath");
    Step(0.2);
    EXPECT_GT(rt.localScale.x, 1);
    // Rewind has to come first. Kill leaves the scale wherever it is, and afterwards the id no
    // longer finds anything to rewind.
    Tweens::Rewind("AniBreath");
    Tweens::Kill("AniBreath");
    EXPECT_EQ(rt.localScale, Vector3::One());
    EXPECT_FALSE(Tweens::IsTweening("AniBreath"));
}

TEST_F(TweenTest, EndlessSequenceReplaysItsCallbacksEveryLoop) {
    int beats = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { ++beats; });
    // The interval gives the loop its length. The callback alone takes no time.
    s.AppendInterval(0.5);
    s.SetLoops(-1);
    Step(1.6);
    EXPECT_EQ(beats, 4);  // at 0, 0.5, 1.0 and 1.5 s
}

// With the world's time scale at 0 the plain tween makes no progress, while the unscaled one runs
// its full 0.3 s.
TEST_F(TweenTest, UnscaledTweenIgnoresTimeScale) {
    RectTransform& a = MakeRect("A");
    RectTransform& b = MakeRect("B");
    World().Time().timeScale = 0;
    Tweens::Scale(a, 0.f, 0.3).SetUnscaledTime();
    Tweens::Scale(b, 0.f, 0.3);
    Step(0.3);
    EXPECT_EQ(a.localScale, (Vector3{0, 0, 0}));
    EXPECT_EQ(b.localScale, Vector3::One());
}

// In both modes the tween ends as killed and not as completed when its target goes. They differ in
// the log: nothing in safe mode, otherwise one warning in all and not one per frame.
TEST_F(TweenTest, TweenOnADestroyedObjectStopsWithoutACrash) {
    for (bool safe : {true, false}) {
        SCOPED_TRACE(safe ? "safe mode" : "warning mode");
        Tweens::SetSafeMode(safe);
        std::vector<std::string> warnings;
        Logger::SetConsoleOutput(false);
        auto listener =
            Logger::AddThreadedListener([&](const std::string& m, const std::string&, LogType type) {
                if (type == LogType::Warning) warnings.push_back(m);
            });
        Object* obj = World().CreateObject("Doomed");
        bool completed = false, killed = false;
        Tween t =
            Tweens::AnchorPosX(obj->Transform(), 100, 1).OnComplete([&] { completed = true; }).OnKill([&] {
                killed = true;
            });
        Step(0.2);
        World().Destroy(obj);
        Step(1.5);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(killed);
        EXPECT_FALSE(completed);
        EXPECT_EQ(warnings.size(), safe ? 0u : 1u);
        // The listener writes to a vector local to this pass of the loop, so it must be removed
        // before the pass ends.
        Logger::RemoveListener(listener);
        Logger::SetConsoleOutput(true);
    }
    // Safe mode is shared by all tweens in the process, so the tests that follow should not
    // inherit the value of the last pass.
    Tweens::SetSafeMode(false);
}

TEST_F(TweenTest, SequencePlaysOnPastATweenWhoseTargetIsGone) {
    Object* doomed = World().CreateObject("Doomed");
    RectTransform& kept = MakeRect("Kept");
    bool done = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::AnchorPosX(doomed->Transform(), 10, 0.5));
    s.Append(Tweens::AnchorPosX(kept, 10, 0.5));
    s.AppendCallback([&] { done = true; });
    Step(0.1);
    World().Destroy(doomed);
    // The steps total 1.1 s, enough for both halves of 0.5 s. The lost target may cost its own
    // tween but must not end or stall the sequence.
    Step(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(kept.anchoredPosition.x, 10);
}

TEST_F(TweenTest, CallbackMayKillItsOwnTweenAndStartAnother) {
    RectTransform& rt = MakeRect();
    Tween first;
    first = Tweens::AnchorPosX(rt, 10, 0.1).OnComplete([&] {
        // Kills the tween whose callback is running, then starts a new one on the same target. The
        // kill must take effect before the new tween is added, or it would take that one as well.
        Tweens::KillTarget(&rt);
        Tweens::AnchorPosX(rt, 20, 0.1);
    });
    Step(0.1);
    EXPECT_EQ(rt.anchoredPosition.x, 10);
    Step(0.1);
    EXPECT_EQ(rt.anchoredPosition.x, 20);
}

TEST_F(TweenTest, IntValueTweenCountsWithAnUpdateHook) {
    std::vector<int> seen;
    Tweens::Value(0, 5, 1, [&](int v) {
        // The setter runs on many frames that yield the same whole number, so only changes are
        // recorded. Each number from 0 to 5 must appear once and in order.
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }).SetEase(Ease::Linear);
    Step(1);
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(TweenTest, PunchRotationSwingsAndComesBackToRest) {
    RectTransform& rt = MakeRect();
    rt.localRotationZ = 15;
    float lowest = 15, highest = 15;
    // The punch is added to the resting angle of 15, so the swing has to go above 30 and, on the
    // way back, below 5. At the end the angle must be exactly 15 again, with no remainder of the
    // swing.
    Tweens::PunchRotation(rt, 30, 0.5, 7, 1).OnUpdate([&] {
        lowest = std::min(lowest, rt.localRotationZ);
        highest = std::max(highest, rt.localRotationZ);
    });
    Step(0.5);
    EXPECT_EQ(rt.localRotationZ, 15);
    EXPECT_GT(highest, 30);
    EXPECT_LT(lowest, 5);
}

TEST_F(TweenTest, PathPassesThroughItsWayPointsAndEndsOnTheLast) {
    Vector3 p{0, 0, 0};
    std::vector<Vector3> seen;
    // The list leaves out the start, which is the present value of p. The straight legs measure 50
    // and about 112 units, so 60 frames lie under 3 units apart on average, and a limit of 4 is
    // enough to show that the curve meets the middle point.
    Tweens::Path([&] { return p; }, [&](Vector3 v) { p = v; }, {{0, 50, 0}, {100, 100, 0}}, 1)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(p); });
    Step(1);
    EXPECT_EQ(p, (Vector3{100, 100, 0}));
    float closest = 1e9f;
    for (Vector3 v : seen) closest = std::min(closest, (v - Vector3{0, 50, 0}).Length());
    EXPECT_LT(closest, 4.f);  // frames sample the curve; it runs through the middle point
}

TEST_F(TweenTest, NestedTweenCannotBeControlledOnItsOwn) {
    RectTransform& rt = MakeRect();
    Tween inner = Tweens::AnchorPosX(rt, 10, 0.5).SetId("inner");
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    // Once appended, the tween belongs to the sequence: killing by id finds nothing to kill, and
    // the handle's own Kill has no effect. The move still reaches 10 because the sequence drives
    // it.
    EXPECT_EQ(Tweens::Kill("inner"), 0);
    inner.Kill();
    Step(0.5);
    EXPECT_EQ(rt.anchoredPosition.x, 10);
}

TEST_F(TweenTest, TweensOfAnEarlierWorldAreDropped) {
    RectTransform& rt = MakeRect();
    Tweens::AnchorPosX(rt, 10, 1).SetId("old");
    // The old rect belongs to the earlier world and is not touched after this. A tween that
    // survived the reset would go on writing to it, so the tween must go with its world.
    ResetAll();
    EXPECT_FALSE(Tweens::IsTweening("old"));
    RectTransform& fresh = MakeRect();
    Tweens::AnchorPosX(fresh, 10, 0.5);
    Step(0.5);
    EXPECT_EQ(fresh.anchoredPosition.x, 10);
}

}  // namespace

namespace {

class TweenSafeModeTest : public WorldTest {};

// The build switches decide the safe mode when their scene object wakes: on in production builds only.
TEST_F(TweenSafeModeTest, TestManagerSetsSafeModeFromProductWhenItWakes) {
    // Starts from the opposite of the expected value, so the check cannot pass on a setting left
    // by an earlier test. No frame is run after adding the component: it has to wake, and set the
    // mode, within AddComponent.
    Tweens::SetSafeMode(!QUILBEX_PRODUCT);
    World().CreateObject("TestManager")->AddComponent<TestManager>();
    EXPECT_EQ(Tweens::SafeMode(), static_cast<bool>(QUILBEX_PRODUCT));
    // Puts the shared setting back to off, as the other safe mode test does.
    Tweens::SetSafeMode(false);
}

}  // namespace
