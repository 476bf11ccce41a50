// The headless run loop: where it stops, and the pacing question it asks after every frame.
#include "WorldTest.h"

namespace {

// Requests quit in the update of frame `at` (counted from 1).
class QuitAt : public engine::Component {
public:
    int at = 0;
    int updates = 0;

protected:
    void Update() override {
        if (++updates == at) engine::World::Current().RequestQuit();
    }
};

class HeadlessRun : public WorldTest {};

TEST_F(HeadlessRun, StopsAtTheFrameLimitOrWhenQuitIsRequested) {
    struct Case {
        const char* name;
        std::int64_t maxFrames;
        int quitAt;  // 0: never
        std::int64_t want;
    } cases[] = {
        {"limit", 5, 0, 5},
        {"no frames", 0, 0, 0},
        {"quit before the limit", 10, 3, 3},
        {"quit without a limit", -1, 4, 4},
        {"limit before quit", 2, 4, 2},
    };
    for (const auto& c : cases) {
        engine::World::Reset();
        auto* quit = World().CreateObject("quit")->AddComponent<QuitAt>();
        quit->at = c.quitAt;
        int asked = 0;
        auto ran = engine::HeadlessApp().Run(c.maxFrames, [&] {
            ++asked;
            return false;
        });
        EXPECT_EQ(ran, c.want) << c.name;
        EXPECT_EQ(quit->updates, c.want) << c.name;
        EXPECT_EQ(asked, c.want) << c.name << ": one pacing question per frame";
    }
}

TEST_F(HeadlessRun, RunsUnpacedWithoutAPacingQuestion) {
    EXPECT_EQ(engine::HeadlessApp().Run(3, {}), 3);
}

}  // namespace
