// A system whose material has the hidden particle shader is left to whoever draws it instead.
#include <gtest/gtest.h>

#include "engine/gfx/Material.h"
#include "engine/gfx/Shader.h"
#include "engine/particles/ParticleSystem.h"

TEST(ParticleMaterial, OnlyTheHiddenShaderStopsASystemDrawingItself) {
    struct Case {
        const char* shader;  // nullptr: no material
        bool draws;
    } cases[] = {{nullptr, true}, {"UI/Default", true}, {"UI/Particles/Hidden", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader ? c.shader : "none");
        engine::ParticleSystem ps;
        if (c.shader) ps.material = std::make_shared<engine::Material>(engine::Shader::Find(c.shader));
        EXPECT_EQ(ps.DrawsItself(), c.draws);
    }
}
