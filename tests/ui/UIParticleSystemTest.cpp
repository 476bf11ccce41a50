// Particles drawn as UI quads, with the system itself left undrawn.
#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "ui/UIParticleSystem.h"

TEST_F(UiTest, UIParticleSystemDrawsOneQuadPerParticleAndHidesTheSystem) {
    auto* obj = World().CreateObject("Fx", MakeCanvas("Canvas"));
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    // With autoplay off and a rate of 0, the three particles emitted below are the only ones, and
    // the 10 s lifetime keeps them alive.
    ps->playOnAwake = false;
    ps->startLifetime = 10;
    ps->startSpeed = 0;
    ps->startSize = 20;
    ps->rateOverTime = 0;
    // Added after the particle system, because without one on its object the component disables
    // itself.
    auto* ui = obj->AddComponent<UIParticleSystem>();
    EXPECT_TRUE(ui->Enabled());
    EXPECT_FALSE(ps->DrawsItself());
    EXPECT_TRUE(ps->useUnscaledTime) << "moves while the game is paused";
    ps->Play();
    ps->Emit(3);
    engine::UIMesh mesh;
    ui->BuildMesh(mesh);
    // Each of the three particles gives four corners and two triangles: 12 vertices and 18
    // indices.
    EXPECT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.indices.size(), 18u);
    float minX = mesh.vertices[0].position.x, maxX = minX;
    // The first four vertices belong to the first quad.
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, mesh.vertices[i].position.x);
        maxX = std::max(maxX, mesh.vertices[i].position.x);
    }
    EXPECT_NEAR(maxX - minX, 20, 1e-3) << "a quad as wide as the particle";
    obj->SetActive(false);
    // The mesh still holds the earlier quads, so an inactive object must clear it.
    ui->BuildMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
}

TEST_F(UiTest, UIParticleSystemWithoutASystemDisablesItself) {
    auto* ui = World().CreateObject("Fx")->AddComponent<UIParticleSystem>();
    EXPECT_FALSE(ui->Enabled());
}
