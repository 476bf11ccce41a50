// The main-thread queue, the bounded background runner and delayed calls.
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "CaseNames.h"
#include "WorldTest.h"
#include "core/Loom.h"
#include "core/Util.h"

using namespace std::chrono_literals;

// Exercises work handed between threads: actions posted to a queue that runs when the world
// advances a frame, jobs run on a limited set of background workers, and delayed calls that can be
// cancelled. The fixture puts one Loom component in the world, and tests step time with Frames, so
// main-thread results are exact to the frame. Background jobs run in real time instead, so those
// tests poll an atomic counter up to a limit.
class LoomTest : public WorldTest {
protected:
    LoomTest() { World().CreateObject("Loom")->AddComponent<Loom>(); }
};

TEST_F(LoomTest, PostsFromManyThreadsAllRunInEachThreadsOrder) {
    constexpr int Threads = 8, PerThread = 500;
    // Needs no lock: the workers only post, and the vector is written when the main thread drains
    // the queue in Frames, after all workers have joined.
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < PerThread; ++i)
                Loom::QueueOnMainThread([t, i, &seen] { seen.emplace_back(t, i); });
        });
    for (auto& w : workers) w.join();
    EXPECT_TRUE(seen.empty());
    Frames(1);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(Threads * PerThread));
    std::map<int, int> next;
    for (auto [t, i] : seen) {
        // Threads may interleave freely, but each thread's own numbers must come out as 0, 1, 2
        // and so on without a gap or repeat.
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
}

TEST_F(LoomTest, ActionPostedByAnActionRunsOneFrameLater) {
    std::vector<int> order;
    Loom::QueueOnMainThread([&] {
        order.push_back(1);
        Loom::QueueOnMainThread([&] { order.push_back(2); });
    });
    Frames(1);
    // The drain must not pick up actions added while it runs; otherwise an action that keeps
    // posting itself would hold the frame forever.
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(LoomTest, ThrowingActionDoesNotDropTheOnesBehindIt) {
    std::vector<int> order;
    Loom::QueueOnMainThread([&] { order.push_back(1); });
    Loom::QueueOnMainThread([] { throw std::runtime_error("broken reply"); });
    Loom::QueueOnMainThread([&] { order.push_back(3); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(LoomTest, DelayedItemDueAtTheDrainRunsInIt) {
    int ran = 0;
    Frames(1);
    Loom::QueueOnMainThread([&] { ++ran; }, 0.5f);
    // At 60 frames a second, 29 frames are about 0.483 s, just short of the delay. The 30th
    // reaches 0.5 s, so the due test has to include equality.
    Frames(29);
    EXPECT_EQ(ran, 0);
    Frames(1);  // game time is now exactly 0.5 s after posting
    EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, RunAsyncNeverRunsMoreThanEightAtOnce) {
    std::atomic<int> running{0}, peak{0}, done{0};
    auto job = [&] {
        int now = ++running;
        int p = peak.load();
        // Raises the peak without a lock. A failed exchange reloads p, so the loop ends once this
        // thread has stored its value or another has stored one at least as high.
        while (now > p && !peak.compare_exchange_weak(p, now)) {
        }
        std::this_thread::sleep_for(2ms);
        --running;
        ++done;
    };
    std::vector<std::thread> callers;
    for (int t = 0; t < 6; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) Loom::RunAsync(job);
        });
    for (auto& c : callers) c.join();
    // Throwing actions still free their worker.
    for (int i = 0; i < 8; ++i) Loom::RunAsync([] { throw std::runtime_error("x"); });
    // If a throwing action kept its worker, the eight before this one would use up all the places
    // and this job would never run.
    Loom::RunAsync(job);
    // Six callers with 20 jobs each make 120, plus the last job makes 121; the throwing actions do
    // not count. The wait gives up after about ten seconds, so a lost job fails the test instead
    // of hanging it.
    for (int i = 0; i < 2000 && done < 121; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(done.load(), 121);
    EXPECT_LE(peak.load(), Loom::maxThreads);
    EXPECT_GE(peak.load(), 2);
}

TEST_F(LoomTest, RunAsyncDoesNotBlockItsCaller) {
    std::atomic<bool> release{false};
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i)  // more than eight, all waiting
        Loom::RunAsync([&] {
            while (!release) std::this_thread::sleep_for(1ms);
            ++done;
        });
    release = true;  // reached only because RunAsync returned at once
    // The jobs hold references to the two local atomics, so the test waits for all 20 before they
    // go out of scope.
    for (int i = 0; i < 2000 && done < 20; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(done.load(), 20);
}

struct DelayCase {
    // The delay should still be pending after framesNotYet frames and have run once after
    // framesDone, both counted from the call to Delay.
    float seconds;
    int framesNotYet;
    int framesDone;
};

class DelayTest : public LoomTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, RunsAfterItsWholeMilliseconds) {
    int ran = 0;
    Util::Delay(GetParam().seconds, [&] { ++ran; });
    EXPECT_EQ(ran, 0);  // never before Delay returns
    Frames(GetParam().framesNotYet);
    EXPECT_EQ(ran, 0);
    // Only the remaining frames are run: for 0.3 s that is 18 - 17 = 1.
    Frames(GetParam().framesDone - GetParam().framesNotYet);
    EXPECT_EQ(ran, 1);
}

// At 60 frames a second, 300 ms fall due in frame 18 and 1500 ms in frame 90.
INSTANTIATE_TEST_SUITE_P(Durations, DelayTest,
                         ::testing::Values(DelayCase{0.0f, 0, 1}, DelayCase{0.3f, 17, 18},
                                           DelayCase{1.5f, 89, 90}),
                         testsupport::NamedBy([](const DelayCase& c) {
                             return std::to_string(static_cast<int>(c.seconds * 1000)) + "ms";
                         }));

TEST_F(LoomTest, DelayFromAWorkerThreadStillRunsOnTheMainThread) {
    std::thread::id ranOn;
    // Joining first makes sure the delay is registered before any frame runs. 0.1 s is about six
    // frames, so ten leave some room.
    std::thread([&] { Util::Delay(0.1f, [&] { ranOn = std::this_thread::get_id(); }); }).join();
    Frames(10);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LoomTest, CancelledDelayDoesNotRun) {
    int ran = 0;
    auto source = Util::Delay(0.1f, [&] { ++ran; });
    source.Cancel();
    // Runs well past the sixth frame, where the call would have been due.
    Frames(20);
    EXPECT_EQ(ran, 0);
}
