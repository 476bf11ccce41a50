// Singleton bases and the services that sit on them.
#include "RemoteValues.h"
#include "WorldTest.h"
#include "ads/FirebaseService.h"
#include "core/BrynMonoSingleton.h"
#include "core/BrynSingleton.h"
#include "core/MonoService.h"

namespace {
// Checks two kinds of shared instance and a service's timer. A plain singleton is made on first
// use and lives until the registry is reset; a component singleton exists only once its object has
// woken, and its persistence flag decides whether a later copy gives way or takes over. The timer
// tests step frames and change remote values around a static countdown.
struct Counter : BrynSingleton<Counter> {
    int value = 0;
};
struct Service : BrynMonoSingleton<Service> {};

// Keeps the object inactive while the flag is set. Adding the component to an active object would
// wake it first, and the choice between keeping and replacing would be made with the flag's
// initial value.
Service* Wake(engine::World& world, const char* name, bool persistent) {
    auto* obj = world.CreateObject(name);
    obj->SetActive(false);
    auto* s = obj->AddComponent<Service>();
    s->IsPersistence = persistent;
    obj->SetActive(true);
    return s;
}
}  // namespace

class Singletons : public WorldTest {};

TEST_F(Singletons, PlainSingletonIsMadeOnceAndResetForTests) {
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
    SingletonRegistry::ResetAll();
    EXPECT_FALSE(Counter::Exists());
    EXPECT_EQ(Counter::Instance().value, 0);
}

TEST_F(Singletons, ComponentSingletonIsEmptyUntilItWakes) {
    EXPECT_EQ(Service::Instance(), nullptr);
    auto* obj = World().CreateObject("S");
    obj->SetActive(false);
    auto* s = obj->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), nullptr);
    obj->SetActive(true);
    EXPECT_EQ(Service::Instance(), s);
}

TEST_F(Singletons, SecondPersistentCopyDestroysItsOwnObject) {
    auto* first = Wake(World(), "First", true);
    auto* second = Wake(World(), "Second", true);
    // Destruction takes effect with the frame, so the second object is looked up only after one
    // has run.
    Frames(1);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(World().Find("Second"), nullptr);
    (void)second;
    EXPECT_TRUE(first->GetObject()->Persistent());
}

TEST_F(Singletons, LaterNonPersistentCopyReplacesTheRegisteredOne) {
    Wake(World(), "First", false);
    auto* second = Wake(World(), "Second", false);
    EXPECT_EQ(Service::Instance(), second);
    World().Destroy(second->GetObject());
    Frames(1);
    // The first copy is still in the world but is not registered again: once replaced, it does not
    // come back when its successor goes.
    EXPECT_EQ(Service::Instance(), nullptr);
}

class MonoServiceTimer : public WorldTest {
protected:
    MonoServiceTimer() {
        // The timer is static and outlives the world, so a value left by another test has to be
        // cleared.
        MonoService::InterstitialIntervalTimer = 0;
        World().CreateObject("MonoService")->AddComponent<MonoService>();
    }
};

TEST_F(MonoServiceTimer, CountsDownByFrameTimeAndMayEndBelowZero) {
    MonoService::InterstitialIntervalTimer = 1;
    // From 1, steps of 0.3 give 0.7, 0.4, 0.1 and then -0.2. The repeated -0.2 shows that the
    // countdown stops once it is below zero and does not clamp to zero.
    const float expected[] = {0.7f, 0.4f, 0.1f, -0.2f, -0.2f};
    for (float e : expected) {
        World().RunFrame(0.3);
        EXPECT_NEAR(MonoService::InterstitialIntervalTimer, e, 1e-5);
    }
}

TEST_F(MonoServiceTimer, StartWithRemoteZeroLeavesTheTimerElapsed) {
    MonoService::InterstitialTimerStart();
    EXPECT_EQ(MonoService::InterstitialIntervalTimer, 0.0f);
    // The interval is read when the timer starts, so the new value needs another start to take
    // effect.
    UseRemoteValues({{"ad_interstitial_interval", "30"}});
    MonoService::InterstitialTimerStart();
    EXPECT_EQ(MonoService::InterstitialIntervalTimer, 30.0f);
}
