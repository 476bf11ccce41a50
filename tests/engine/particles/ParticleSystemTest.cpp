// Particle systems on the clock: emission, lifetime, over-life curves, stop and clear, alive.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

// Systems are built idle, adjusted by the test, started with Play and then moved along by stepping
// the world's clock. With a rate of 10 per second and a lifetime of 1 s, expected counts follow
// directly from the time passed.
class ParticleSystemTest : public WorldTest {
protected:
    ParticleSystem* Make(bool loop, float duration = 2) {
        auto* ps = World().CreateObject("EfxFirework")->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = duration;
        ps->startLifetime = 1;
        ps->startSpeed = 100;
        ps->rateOverTime = 10;
        // Keeps the system still until Play, so a test can change fields before the first particle
        // appears.
        ps->playOnAwake = false;
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateEmitsOverTimeAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = Make(true);
    ps->Play();
    Step(0.5);
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 5, 1);
    Step(1);
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 10, 1);  // a steady state of rate x lifetime
    for (const Particle& p : ps->Particles()) {
        EXPECT_GT(p.remainingLifetime, 0);
        EXPECT_GT(p.velocity.y, 0);  // moving up, within the cone
        EXPECT_GE(p.position.y, 0);
    }
}

TEST_F(ParticleSystemTest, OneShotSystemIsAliveUntilItsLastParticleDies) {
    ParticleSystem* ps = Make(false, 1);
    ps->bursts = {{0, 20}};
    ps->Play();
    Step(0.1);
    // A lower bound, because the steady rate may add particles to the burst of 20.
    EXPECT_GE(ps->ParticleCount(), 20u);
    Step(1.0);
    // At 1.1 s the duration of 1 s is over, but particles emitted near its end live until about 2
    // s, so the system still counts as alive.
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Step(1.0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutAndClearRemovesThem) {
    ParticleSystem* ps = Make(true);
    ps->Play();
    Step(0.5);
    ps->Stop();
    std::size_t live = ps->ParticleCount();
    // The oldest particle is about 0.7 s old after this step, short of its 1 s lifetime, so some
    // must remain.
    Step(0.2);
    EXPECT_LE(ps->ParticleCount(), live);
    EXPECT_GT(ps->ParticleCount(), 0u);
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSystem* ps = Make(true);
    // With no steady emission, the particle from Emit is the sole one and sits at index 0.
    ps->rateOverTime = 0;
    ps->startSize = 2;
    ps->sizeOverLifetime.keys = {{0, 1}, {1, 0}};
    ps->colorOverLifetime.keys = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 0}}};
    ps->Play();
    ps->Emit(1);
    // Half of the 1 s lifetime: the size is 2 x 0.5 = 1, and green and alpha are halfway from 1 to
    // 0.
    ps->Simulate(0.5f);
    const Particle& p = ps->Particles().at(0);
    EXPECT_NEAR(p.size, 1, 1e-4);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
}

TEST_F(ParticleSystemTest, ParticleLimitCapsEmission) {
    ParticleSystem* ps = Make(true);
    ps->maxParticles = 3;
    ps->Play();
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, UnscaledSystemRunsWhileTimeIsStopped) {
    ParticleSystem* scaled = Make(true);
    ParticleSystem* unscaled = Make(true);
    unscaled->useUnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    // Stops scaled time for both systems. Step still advances unscaled time, which the second one
    // follows.
    World().Time().timeScale = 0;
    Step(0.5);
    EXPECT_EQ(scaled->ParticleCount(), 0u);
    EXPECT_GT(unscaled->ParticleCount(), 0u);
}

}  // namespace
