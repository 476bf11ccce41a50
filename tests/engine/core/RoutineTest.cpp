// Routines and delayed actions on the virtual clock.
#include <string>
#include <vector>

#include "CaseNames.h"
#include "WorldTest.h"

namespace {

// The owner is made in the constructor, so each test starts with an object that can hold routines
// and delays, and with an empty log.
class Routines : public WorldTest {
protected:
    std::vector<std::string> log;
    engine::Object* owner = nullptr;
    Routines() { owner = World().CreateObject("Owner"); }
    double Now() { return World().Time().time; }
};

// The coroutine keeps a reference to the log across its wait, so the log must outlive it. The flag
// selects the real-time clock or the one that timeScale slows.
engine::Routine WaitThenMark(std::vector<std::string>& log, double s, bool unscaled) {
    if (unscaled)
        co_await engine::WaitSecondsRealtime{s};
    else
        co_await engine::WaitSeconds{s};
    log.push_back("done");
}

engine::Routine Child(std::vector<std::string>& log) {
    log.push_back("child.begin");
    co_await engine::NextFrame{};
    log.push_back("child.end");
}

// Awaiting another routine runs it within this one, and this one resumes only when the child has
// ended.
engine::Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent.begin");
    co_await Child(log);
    log.push_back("parent.end");
}

// It counts before it waits, so starting it gives one tick and each further frame another. It has
// no end of its own and stops only when cancelled.
engine::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

}  // namespace

// The frame counts assume 60 frames a second. Half a second is due at frame 30, at half speed a
// scaled wait takes 60 frames, and an unscaled wait still takes 30, even with the time scale at 0.
struct TimedCase {
    const char* name;
    bool unscaled;
    double timeScale;
    int framesBefore;  // frames after which it must not have run yet
    int framesAfter;   // frames after which it must have run
};

class TimedWaits : public Routines, public ::testing::WithParamInterface<TimedCase> {};

// The routine and the delay wait equally long on the same clock. The log must be empty one frame
// early and hold both entries one frame later, so neither may drift from the other.
TEST_P(TimedWaits, RoutineAndDelayFollowTheirClock) {
    const auto& c = GetParam();
    World().Time().timeScale = c.timeScale;
    owner->StartRoutine(WaitThenMark(log, 0.5, c.unscaled));
    owner->Delay(
        0.5, [this] { log.push_back("delay"); },
        c.unscaled ? engine::TimeKind::Unscaled : engine::TimeKind::Scaled);
    Frames(c.framesBefore);
    EXPECT_TRUE(log.empty());
    Frames(c.framesAfter - c.framesBefore);
    EXPECT_EQ(log.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Clock, TimedWaits,
                         ::testing::Values(TimedCase{"scaled", false, 1.0, 29, 30},
                                           TimedCase{"scaledHalfSpeed", false, 0.5, 59, 60},
                                           TimedCase{"unscaledHalfSpeed", true, 0.5, 29, 30},
                                           TimedCase{"unscaledPaused", true, 0.0, 29, 30}),
                         testsupport::ByName{});

// StartRoutine runs the routine at once up to its first wait, so both begin lines are there before
// any frame. When the child ends, the parent goes on in the same frame, without losing one to the
// hand-over.
TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    owner->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    int checks = 0;
    // The captures live in the lambda object, not in the coroutine, so r must stay alive until the
    // routine has finished. Starting a temporary lambda here would leave it with dangling
    // captures.
    auto r = [&]() -> engine::Routine {
        co_await engine::WaitUntil([&] {
            ++checks;
            return flag;
        });
        log.push_back("go");
    };
    owner->StartRoutine(r());
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"go"});
    EXPECT_EQ(checks, 5);  // once on start, then once in each of four frames
}

// Two kinds of owner are tried: an object, and a component whose object is destroyed. Each counter
// stands at 3 after the start and two frames.
TEST_F(Routines, DestroyingTheOwnerCancelsRoutinesAndDelays) {
    int ticks = 0;
    owner->StartRoutine(Forever(ticks));
    owner->Delay(1.0, [this] { log.push_back("delay"); });
    auto* comp = World().CreateObject("Other")->AddComponent<engine::Component>();
    int compTicks = 0;
    comp->StartRoutine(Forever(compTicks));
    Frames(2);
    EXPECT_EQ(ticks, 3);
    World().Destroy(owner);
    World().Destroy(comp->GetObject());
    // 120 frames are two seconds, well past the one-second delay, so a delay that survived its
    // owner would show in the log.
    Frames(120);
    EXPECT_EQ(ticks, 4);  // the frame of the destroy still ran it
    EXPECT_EQ(compTicks, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(World().GetScheduler().RunningRoutines(), 0u);
}

TEST_F(Routines, CancelledDelayNeverRuns) {
    auto id = owner->Delay(0.1, [this] { log.push_back("x"); });
    owner->CancelDelay(id);
    // 20 frames are a third of a second, enough for the 0.1 s delay to have run had it not been
    // cancelled.
    Frames(20);
    EXPECT_TRUE(log.empty());
}

// A delay of 0 means the next frame. If the inner one ran in the same pass, a delay that keeps
// adding itself would never let the frame end.
TEST_F(Routines, DelayAddedByADelayWaitsForTheNextFrame) {
    owner->Delay(0, [this] {
        log.push_back("first");
        owner->Delay(0, [this] { log.push_back("second"); });
    });
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Routines, RoutineThatThrowsEndsAndIsLogged) {
    std::vector<std::string> lines;
    engine::Logger::AddThreadedListener([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Exception) lines.push_back(m);
    });
    // The throw comes after a wait, so it happens while a frame resumes the routine and not inside
    // StartRoutine.
    auto r = []() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("bad step");
    };
    owner->StartRoutine(r());
    // The first frame raises the exception. The second shows that the routine is not resumed
    // again, since exactly one line is expected.
    Frames(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad step"), std::string::npos);
    EXPECT_EQ(World().GetScheduler().RunningRoutines(), 0u);
}
