// Particle systems described in view templates: the fields a template sets, the errors of badly written
// ones, and the game's default tile-landing effect, which plays once and ends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CaseNames.h"
#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Image.h"

using namespace engine;
using nlohmann::json;

// Builds an object from JSON, checks the parsed fields, then serialises it and builds a second
// object from the result. A field that is read but not written back, or written in a form the
// reader rejects, shows up in the copy.
TEST_F(UiTest, ATemplateSetsTheParticleSystemAndWritesItBack) {
    Object* canvas = MakeCanvas("Canvas");
    json description = json::parse(R"({"name": "Fx", "components": [
        {"type": "Image", "enabled": false},
        {"type": "ParticleSystem", "duration": 0.5, "loop": false, "playOnAwake": false,
         "startLifetime": [0.2, 0.4], "startSpeed": 100, "startColor": "#FF000080", "simulationSpace": "World",
         "gravity": [0, -10, 0], "bursts": [[0, 5], [0.25, 3]], "sizeOverLifetime": [[0, 1], [1, 0]],
         "colorOverLifetime": [[0, "#FFFFFFFF"], [1, "#FFFFFF00"]], "sortingOrder": 4}]})");
    std::string error;
    Object* fx = ViewTemplate::Build(description, canvas, nullptr, &error);
    ASSERT_TRUE(fx) << error;
    auto* ps = fx->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(fx->GetComponent<Image>()->Enabled()) << "the particle's picture is not drawn itself";
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.2f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.4f);
    // A single number fills both ends of the range, while the two-element lifetime above sets them
    // separately.
    EXPECT_FLOAT_EQ(ps->startSpeed.min, 100);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 100);
    // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(ps->startColor.a, 0.5f, 0.01f);
    EXPECT_EQ(ps->simulationSpace, ParticleSystem::SimulationSpace::World);
    ASSERT_EQ(ps->bursts.size(), 2u);
    // A burst is a pair of time and count, so [0.25, 3] releases 3 particles at 0.25 s.
    EXPECT_EQ(ps->bursts[1].count, 3);
    // Halfway between the keys (0, 1) and (1, 0), linear interpolation gives 0.5.
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(ps->colorOverLifetime.Evaluate(1).a, 0, 0.01f);

    json written = ViewTemplate::Serialize(*fx);
    std::string again;
    Object* copy = ViewTemplate::Build(written, canvas, nullptr, &again);
    // The written JSON is printed on failure, since the error alone would not show what the
    // serialiser produced.
    ASSERT_TRUE(copy) << again << "\n" << written.dump();
    auto* twin = copy->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(twin->startLifetime.max, 0.4f);
    EXPECT_EQ(twin->bursts.size(), 2u);
    EXPECT_EQ(twin->sortingOrder, 4);
    EXPECT_FALSE(copy->GetComponent<Image>()->Enabled());
}

struct BadParticles {
    const char* name;
    // A fragment of JSON without braces. The test pastes it behind the type field, so it must be
    // valid as the rest of an object.
    const char* fields;
    const char* errorPart;
};

class BadParticleTemplates : public UiTest, public ::testing::WithParamInterface<BadParticles> {};

// A value of the wrong shape must fail the whole build, returning null, and the message must
// contain the field's name so that whoever wrote the template can find it.
TEST_P(BadParticleTemplates, FailNamingTheField) {
    Object* canvas = MakeCanvas("Canvas");
    json description = {
        {"name", "Fx"},
        {"components", json::array({json::parse(std::string(R"({"type": "ParticleSystem", )") +
                                                GetParam().fields + "}")})}};
    std::string error;
    EXPECT_EQ(ViewTemplate::Build(description, canvas, nullptr, &error), nullptr);
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// The faults differ in kind: a wrong number of elements, a value out of range, a wrong type, an
// unknown word. The last case concerns the enabled flag, which the Image component in the test
// above takes as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadParticleTemplates,
    ::testing::Values(BadParticles{"range of three", R"("startSize": [1, 2, 3])", "startSize"},
                      BadParticles{"burst without a count", R"("bursts": [[0]])", "bursts"},
                      BadParticles{"negative burst", R"("bursts": [[0, -2]])", "bursts"},
                      BadParticles{"colour key not a colour", R"("colorOverLifetime": [[0, 12]])",
                                   "colorOverLifetime"},
                      BadParticles{"unknown space", R"("simulationSpace": "Orbit")", "simulationSpace"},
                      BadParticles{"enabled not a flag", R"("enabled": "no")", "enabled"}),
    testsupport::ByName{});

TEST_F(UiTest, TheDefaultTileLandingEffectPlaysOnceAndEnds) {
    Object* canvas = MakeCanvas("Canvas");
    std::string error;
    Object* fx = ViewTemplate::Instantiate("Fx_Pexmo_Pieces_0", canvas, nullptr, &error);
    ASSERT_TRUE(fx) << error;
    std::vector<ParticleSystem*> systems;
    fx->GetComponentsInChildren(systems, true);
    ASSERT_FALSE(systems.empty());
    // The effect starts by itself, without a call to Play. These frames let it wake and release
    // its first particles before they are counted.
    Frames(2);
    std::size_t live = 0;
    for (auto* s : systems) {
        EXPECT_FALSE(s->loop) << "a landing effect ends by itself";
        // Summed over the systems, because a single one may have nothing alive at this moment.
        live += s->ParticleCount();
        Component* picture = s->GetObject()->GetComponent<Image>();
        ASSERT_TRUE(picture) << "each system draws a sprite";
        // The Image stays disabled, otherwise its picture would appear as a still sprite besides
        // the particles.
        EXPECT_FALSE(picture->Enabled());
    }
    EXPECT_GT(live, 0u) << "it bursts as it wakes";
    // Long enough for the emission to end and the last particles to die, which a looping system
    // would not do.
    Step(3);
    for (auto* s : systems) EXPECT_FALSE(s->IsAlive());
}
