// The outline effects: the eight bevelled copies, the ring of gradual copies and its size, and their
// templates.
#include <cmath>

#include "CaseNames.h"
#include "LogLines.h"
#include "UiFixture.h"
#include "engine/resources/ViewTemplate.h"
#include "ui/CommonWidgets.h"
#include "ui/ImageOutline.h"
#include "ui/TestOutline.h"

namespace {

// Compares the mesh an image builds by itself with the mesh it draws once an outline component has
// added its copies. Built() gives the first and Drawn() the second, and OffsetOf() measures how
// far one copy sits from the graphic. The checks rely on the layout of the drawn mesh: copies
// follow one another in equal blocks of vertices, and the graphic itself comes last so that it is
// painted over them. Template loading of both outline components is covered at the end.
class OutlineTest : public UiTest {
protected:
    engine::Image* MakeQuad() { return MakeImage(MakeCanvas("Canvas"), "Img", {0, 0}, {100, 50}); }
    static engine::UIMesh Built(const engine::Graphic& g) {
        engine::UIMesh mesh;
        g.BuildMesh(mesh);
        return mesh;
    }
    static engine::UIMesh Drawn(const engine::Graphic& g) {
        engine::UIMesh mesh;
        g.PopulateMesh(mesh);
        return mesh;
    }
    // The offset of copy `i` (each copy holds as many vertices as the graphic) from the graphic.
    static engine::Vector2 OffsetOf(const engine::UIMesh& drawn, const engine::UIMesh& built, std::size_t i) {
        return drawn.vertices[i * built.vertices.size()].position - built.vertices[0].position;
    }
};

// A zero distance has to add no copies at all, not eight hidden ones exactly behind the graphic.
TEST_F(OutlineTest, NoDistanceLeavesTheMeshAsItIs) {
    engine::Image* img = MakeQuad();
    img->GetObject()->AddComponent<ImageOutline>()->SetEffectDistance({0, 0});
    EXPECT_EQ(Drawn(*img).vertices.size(), Built(*img).vertices.size());
}

TEST_F(OutlineTest, EightCopiesSitAroundTheGraphicWithBevelledSidesAndTheGraphicOnTop) {
    engine::Image* img = MakeQuad();
    auto* outline = img->GetObject()->AddComponent<ImageOutline>();
    // Scales only the four side copies. With distance (4, 2) the corners keep the full offset,
    // while the sides move 4 * 0.5 = 2 across or 2 * 0.5 = 1 up or down.
    outline->bevelAngleCoefficient = 0.5f;
    outline->SetEffectDistance({4, 2});
    outline->SetEffectColor({0.3f, 0.5f, 1, 1});
    engine::UIMesh built = Built(*img), drawn = Drawn(*img);
    // Eight copies plus the graphic. This is an ASSERT because the loop below indexes into all
    // nine blocks.
    ASSERT_EQ(drawn.vertices.size(), 9 * built.vertices.size());
    ASSERT_EQ(drawn.indices.size(), 9 * built.indices.size());
    // Listed in drawing order, which matters where copies overlap: right side top to bottom, then
    // top, left side and bottom.
    const engine::Vector2 expected[] = {{4, 2}, {2, 0}, {4, -2}, {0, 1}, {-4, 2}, {-2, 0}, {-4, -2}, {0, -1}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(OffsetOf(drawn, built, i), expected[i]) << "copy " << i;
        // Channels rounded to 8 bits: 0.3 * 255 = 76.5 gives 77.
        EXPECT_FLOAT_EQ(drawn.vertices[i * built.vertices.size()].color.r, 77 / 255.f);
    }
    EXPECT_EQ(OffsetOf(drawn, built, 8), (engine::Vector2{0, 0}));
    // The graphic keeps its own colour; only the copies take the effect colour.
    EXPECT_EQ(drawn.vertices.back().color, built.vertices.back().color);
    // Each block's indices must be shifted by the vertices before it. For a block of four vertices
    // the graphic's indices would move up by 8 * 4 = 32; without the shift its triangles would
    // redraw the first copy.
    EXPECT_EQ(drawn.indices.back(), built.indices.back() + 8 * built.vertices.size());
}

// One distance and the number of copies expected for it. A distance of zero still gives one copy,
// the count grows from 3 at distance 1 to 8 at distance 6, and it is held at 12 from 30 onwards.
struct RepeatCase {
    const char* name;
    float distance;
    int copies;
};
class TestOutlineRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(TestOutlineRepeat, WiderDistancesTakeMoreCopiesUpToTheLimit) {
    EXPECT_EQ(TestOutline::RepeatCount(GetParam().distance), GetParam().copies);
}

INSTANTIATE_TEST_SUITE_P(Distances, TestOutlineRepeat,
                         ::testing::Values(RepeatCase{"none", 0, 1}, RepeatCase{"one", 1, 3},
                                           RepeatCase{"six", 6, 8}, RepeatCase{"thirty", 30, 12},
                                           RepeatCase{"far", 1000, 12}),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST_F(OutlineTest, TheGradualOutlineRingsTheGraphicFadingTowardsItsColourAndLogsItsCount) {
    // Created before the first draw so that the count line written by that draw is captured.
    LogLines log;
    engine::Image* img = MakeQuad();
    auto* outline = img->GetObject()->AddComponent<TestOutline>();
    outline->SetEffectDistance({0, 1});  // three copies
    outline->SetEffectColor({1, 0, 0, 1});
    // Given in bytes, unlike the effect colour above, so 255 here reads back as 1 in the vertex
    // colours. Its alpha of 0 makes the ring fade out as well as change hue.
    outline->SetGradualColor({0, 0, 255, 0});
    engine::UIMesh built = Built(*img), drawn = Drawn(*img);
    ASSERT_EQ(outline->RepeatRender(), 3);
    ASSERT_EQ(drawn.vertices.size(), 4 * built.vertices.size());
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Vector2 o = OffsetOf(drawn, built, i);
        EXPECT_NEAR(std::hypot(o.x, o.y), 1, 1e-5) << "copy " << i;
        // Angle relative to the first copy, which sits straight up at (0, 1).
        float angle = std::atan2(o.y, o.x) - std::atan2(1.f, 0.f);
        // Three copies are a third of a turn apart, 2.0944 radians, so the second lies near
        // (-0.87, -0.5) and the third near (0.87, -0.5). atan2 wraps at half a turn, so
        // remainder() folds whole turns away before the comparison; the tolerance covers the
        // rounded constants.
        EXPECT_NEAR(std::remainder(angle - static_cast<float>(i) * 2.0944f, 6.28319f), 0, 1e-3);
    }
    const engine::Color first = drawn.vertices.front().color;
    // First vertex of the third copy, the outermost step of the fade: it has fully reached the
    // gradual colour, just as the first copy has the pure effect colour.
    const engine::Color last = drawn.vertices[2 * built.vertices.size()].color;
    EXPECT_EQ(first, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(last, (engine::Color{0, 0, 1, 0}));
    EXPECT_EQ(OffsetOf(drawn, built, 3), (engine::Vector2{0, 0})) << "the graphic itself last";
    // A second draw with the same count, which must leave the log at one line.
    Drawn(*img);
    EXPECT_EQ(log.With("RepeatRender:3").size(), 1u) << "written when the count changes, not every draw";
}

TEST_F(OutlineTest, TemplatesNameBothOutlinesWithTheShadowsSettingsAndTheirOwn) {
    // Registered before the build so that the component type names in the template can be
    // resolved.
    CommonWidgets::RegisterTemplateComponents();
    std::string error;
    engine::Object* o =
        engine::ViewTemplate::Build(nlohmann::json::parse(R"({"name": "Img", "components": [{"type": "Image"},
            {"type": "ImageOutline", "effectDistance": [3, 3], "bevelAngleCoefficient": 0.25},
            {"type": "TestOutline", "effectColor": "#00FF00FF", "gradualColor": "#0000FF40"}]})"),
                                    MakeCanvas("Canvas"), nullptr, &error);
    ASSERT_TRUE(o) << error;
    auto* outline = o->GetComponent<ImageOutline>();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->EffectDistance(), (engine::Vector2{3, 3}));
    EXPECT_FLOAT_EQ(outline->bevelAngleCoefficient, 0.25f);
    auto* ring = o->GetComponent<TestOutline>();
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->EffectColor().g, 1);
    // The last two hex digits are alpha: 0x40 is 64.
    EXPECT_EQ(ring->GradualColor(), (engine::Color32{0, 0, 255, 64}));
}

}  // namespace
