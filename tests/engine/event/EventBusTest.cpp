// The typed bus: re-entrant dispatch and owner-bound subscriptions.
#include <string>
#include <vector>

#include "WorldTest.h"

namespace {
// The number tells one send from another, so a listener can react to a particular one.
struct Ping {
    int n;
};
// It carries no data; its type alone selects the listeners.
struct Pong {};
}  // namespace

class Bus : public WorldTest {
protected:
    engine::EventBus& bus = engine::EventBus::Global();
    std::vector<std::string> log;
};

// The new listener joins the list while that list is being walked. It must not be reached by the
// send that added it, so "late" stays out of the log.
TEST_F(Bus, ListenerAddedDuringDispatchWaitsForTheNextSend) {
    bus.Subscribe<Ping>([&](const Ping&) {
        log.push_back("a");
        bus.Subscribe<Ping>([&](const Ping&) { log.push_back("late"); });
    });
    bus.Send(Ping{1});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(Bus, ListenerRemovedDuringDispatchIsNotCalled) {
    // The first listener captures this by reference and reads it only at send time, when the id
    // below has been assigned. On the second send the id is already gone, and removing it again
    // must do no harm.
    engine::SubscriptionId second = 0;
    bus.Subscribe<Ping>([&](const Ping&) {
        log.push_back("first");
        bus.Unsubscribe(second);
    });
    second = bus.Subscribe<Ping>([&](const Ping&) { log.push_back("second"); });
    bus.Send(Ping{1});
    bus.Send(Ping{2});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(Bus, SendDuringDispatchRunsNested) {
    bus.Subscribe<Ping>([&](const Ping& p) {
        log.push_back("ping" + std::to_string(p.n));
        if (p.n == 1) bus.Send(Pong{});
    });
    bus.Subscribe<Pong>([&](const Pong&) { log.push_back("pong"); });
    bus.Send(Ping{1});
    EXPECT_EQ(log, (std::vector<std::string>{"ping1", "pong"}));
}

TEST_F(Bus, SubscriptionEndsWithItsOwner) {
    auto* owner = World().CreateObject("Owner");
    bus.Subscribe<Ping>(owner,
                        std::function<void(const Ping&)>([&](const Ping&) { log.push_back("owned"); }));
    bus.Send(Ping{1});
    World().Destroy(owner);
    // Destroying takes effect with the frame, so one has to pass before the next send.
    Frames(1);
    bus.Send(Ping{2});
    EXPECT_EQ(log, std::vector<std::string>{"owned"});
    EXPECT_EQ(bus.ListenerCount<Ping>(), 0u);
}

TEST_F(Bus, ScopedSubscriptionUnsubscribes) {
    {
        engine::Subscription s(bus.Subscribe<Ping>([&](const Ping&) { log.push_back("x"); }));
        bus.Send(Ping{1});
    }
    // The subscription's destructor ran at the closing brace, so this send finds no listener.
    bus.Send(Ping{2});
    EXPECT_EQ(log.size(), 1u);
}
