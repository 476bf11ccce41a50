// The frame loop: phase order, life cycle, deferred destroy and handles.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "WorldTest.h"

using engine::Object;

namespace {

// Points at the running fixture's trace. It is null otherwise, so a component that outlives the
// fixture records nothing and does not write into a vector that is gone.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Writes its tag and the callback's name to the trace, so a test can compare the order of calls
// across several components.
class Recorder : public engine::Component {
public:
    std::string tag;
    explicit Recorder(std::string t = "c") : tag(std::move(t)) {}

protected:
    void Awake() override { Trace(tag + ".awake"); }
    void OnEnable() override { Trace(tag + ".enable"); }
    void Start() override { Trace(tag + ".start"); }
    void Update() override { Trace(tag + ".update"); }
    void LateUpdate() override { Trace(tag + ".late"); }
    void OnDisable() override { Trace(tag + ".disable"); }
    void OnDestroy() override { Trace(tag + ".destroy"); }
};

// Stops at the co_await and goes on when the frame reaches its end, which puts its line after the
// posted actions.
engine::Routine AtEnd() {
    co_await engine::EndOfFrame{};
    Trace("end-of-frame");
}

class FrameLoop : public WorldTest {
protected:
    std::vector<std::string> trace;
    FrameLoop() { g_trace = &trace; }
    ~FrameLoop() override { g_trace = nullptr; }
};

}  // namespace

TEST_F(FrameLoop, OneFrameRunsThePhasesInTheWrittenOrder) {
    auto* obj = World().CreateObject("A");
    obj->AddComponent<Recorder>("a");
    World().AddHook(engine::Phase::Input, [] { Trace("input"); });
    World().AddHook(engine::Phase::Tweens, [] { Trace("tweens"); });
    World().AddHook(engine::Phase::Render, [] { Trace("render"); });
    // Even a delay of zero waits for its own place in the frame, after Update, and does not run at
    // once.
    obj->Delay(0, [] { Trace("delay"); });
    obj->StartRoutine(AtEnd());
    World().Post([] { Trace("queue"); });
    // Adding the recorder has already traced its awake and enable, and only the frame itself is of
    // interest.
    trace.clear();
    Frames(1);
    // The work was registered in another order than this, with Render before the delay and the
    // posted action, so the order seen comes from the loop.
    EXPECT_EQ(trace, (std::vector<std::string>{"input", "a.start", "a.update", "delay", "tweens", "a.late",
                                               "queue", "end-of-frame", "render"}));
}

TEST_F(FrameLoop, InactiveObjectWakesWhenActivatedAndDisablesChildrenFirst) {
    auto* parent = World().CreateObject("P");
    // The parent is switched off before the recorders are added, which holds back their Awake as
    // well as their OnEnable.
    parent->SetActive(false);
    auto* child = parent->CreateChild("C");
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // The parent is both awake and enabled before its child begins, so a child may rely on its
    // parent. Switching off runs the other way round.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
    trace.clear();
    parent->SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "p.disable"}));
    // The child's own flag is untouched by its parent, so it comes back when the parent does.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(FrameLoop, DestroyWaitsForTheEndOfTheFrameThenEmptiesHandles) {
    auto* obj = World().CreateObject("A");
    auto* child = obj->CreateChild("B");
    auto* rec = child->AddComponent<Recorder>("b");
    engine::Handle<Object> h(obj);
    engine::Handle<Recorder> hc(rec);
    // One frame runs first, so that the recorder's start does not appear in the trace compared
    // below.
    Frames(1);
    trace.clear();
    World().Destroy(obj);
    EXPECT_TRUE(h);  // still there during the frame
    Frames(1);
    EXPECT_FALSE(h);
    // Destroying the parent takes the child and its component along, and a handle to the component
    // empties too.
    EXPECT_FALSE(hc);
    EXPECT_EQ(World().Find("A"), nullptr);
    // It still updates in the frame of its destroy.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.update", "b.late", "b.disable", "b.destroy"}));
}

TEST_F(FrameLoop, FindByPathAndSiblingOrder) {
    auto* root = World().CreateObject("UIRoot");
    auto* panel = root->CreateChild("Panel");
    auto* a = panel->CreateChild("A");
    auto* b = panel->CreateChild("B");
    EXPECT_EQ(World().Find("UIRoot/Panel/B"), b);
    EXPECT_EQ(root->Find("Panel/A"), a);
    EXPECT_EQ(World().Find("UIRoot/Nope"), nullptr);
    EXPECT_EQ(b->Path(), "UIRoot/Panel/B");
    a->SetAsLastSibling();
    // A was first and B second; after the move B is child 0 and A has index 1.
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(panel->Child(0), b);
    a->SetParent(root);
    EXPECT_EQ(a->Path(), "UIRoot/A");
    b->SetParent(b);  // refused: an object cannot hold itself
    EXPECT_EQ(b->Parent(), panel);
}

TEST_F(FrameLoop, LoadSceneKeepsPersistentRoots) {
    auto* kept = World().CreateObject("Kept");
    World().DontDestroyOnLoad(kept);
    World().CreateObject("Gone");
    World().LoadScene("Next");
    // The load is checked only after a frame has run, which gives the old roots time to be
    // destroyed.
    Frames(1);
    EXPECT_NE(World().Find("Kept"), nullptr);
    EXPECT_EQ(World().Find("Gone"), nullptr);
}

TEST_F(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        // Without this flag each later update would add a further recorder and spoil the second
        // trace.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GetObject()->AddComponent<Recorder>("late");
        }
    };
    World().CreateObject("S")->AddComponent<Spawner>();
    Frames(1);
    // Awake and OnEnable run inside AddComponent, while Start and both updates wait, even though
    // this frame's LateUpdate was still to come.
    EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.enable"}));
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(FrameLoop, MessagesReachTheNamedObjectFromAnotherThread) {
    struct Receiver : engine::Component {
        std::string got;
        void Awake() override {
            // The handler is registered in Awake, which runs as soon as the component is added to
            // an active object, so it is there before the message is sent.
            OnMessage("OnQyCallback", [this](const std::string& t) { got = t; });
        }
    };
    auto* r = World().CreateObject("QySdkCallbacks")->AddComponent<Receiver>();
    std::thread([] {
        engine::World::Current().SendMessage("QySdkCallbacks", "OnQyCallback", "{\"a\":1}");
    }).join();
    // The sending thread has finished, yet nothing has arrived: the message waits for the next
    // frame, so the handler need not guard against other threads.
    EXPECT_EQ(r->got, "");
    Frames(1);
    EXPECT_EQ(r->got, "{\"a\":1}");
}

TEST_F(FrameLoop, ClockScalesGameTimeButNotUnscaledTime) {
    World().Time().timeScale = 0.5;
    // Sixty frames of 1/60 s make one real second, and half of that in game time at a scale of
    // 0.5.
    Frames(60);
    EXPECT_NEAR(World().Time().time, 0.5, 1e-9);
    EXPECT_NEAR(World().Time().unscaledTime, 1.0, 1e-9);
    EXPECT_EQ(World().Time().frameCount, 60);
}

TEST_F(FrameLoop, PostedActionThatThrowsDoesNotDropTheRest) {
    int ran = 0;
    // The first action throws during the frame; the second must still run, and the exception must
    // not leave Frames.
    World().Post([] { throw std::runtime_error("boom"); });
    World().Post([&] { ++ran; });
    Frames(1);
    EXPECT_EQ(ran, 1);
}

namespace {

// A worker thread logging (as a network reply does) while a test resets the world: the worker reads the
// current world and posts its line there, so the swap must be safe to watch from another thread and the
// world it saw must still be there (the thread and address sanitizers catch a slip); a line logged after the
// resets reaches the listener through the new world's next frame.
TEST(WorldReset, IsSafeWhileAWorkerLogs) {
    // Atomic because listeners deal with lines that other threads log.
    std::atomic<int> lastLines{0};
    auto id = engine::Logger::AddListener([&](const std::string& line, const std::string&, engine::LogType) {
        // The worker's lines come in unknown number, so only the one distinct line is counted.
        if (line == "last line") ++lastLines;
    });
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) engine::Logger::Info("worker line");
    });
    // Fifty swaps while the worker keeps logging give the two threads many chances to meet in the
    // middle of a reset.
    for (int i = 0; i < 50; ++i) {
        engine::World::Current().CreateObject("o");
        engine::World::Reset();
    }
    stop = true;
    worker.join();
    // Logged from a separate thread so that the line has to wait; the join makes sure it has been
    // posted before the count is read.
    std::thread([] { engine::Logger::Info("last line"); }).join();
    EXPECT_EQ(lastLines, 0) << "a worker's line waits for the main thread";
    // This frame belongs to the world made by the last reset, so the count also shows that its
    // queue takes lines from other threads.
    engine::World::Current().RunFrame(0.016);
    EXPECT_EQ(lastLines, 1);
    // The listener refers to a local variable, so it must be removed before the test returns.
    engine::Logger::RemoveListener(id);
    engine::World::Reset();
}

}  // namespace
