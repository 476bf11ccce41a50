// Mesh modifiers: what the renderer draws of a graphic with a shadow, in which order, and when it is redrawn.
#include "UiFixture.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Shadow.h"

using namespace engine;

namespace {

// Doubles every vertex's x: shows the order modifiers run in.
class Stretch : public MeshModifier {
public:
    // Changes the mesh in place, so it also moves vertices that earlier modifiers added. Scaling
    // about x = 0 does not commute with a shift, which is what makes the order visible.
    void ModifyMesh(UIMesh& mesh) const override {
        for (auto& v : mesh.vertices) v.position.x *= 2;
    }
};

// Compares two meshes of one graphic: Built takes it straight from BuildMesh, Drawn takes it from
// PopulateMesh, which also applies the enabled modifiers. The difference between them is the
// modifiers' work.
class MeshModifierTest : public UiTest {
protected:
    // The alpha of 0.5 lets a test tell an effect colour multiplied by the graphic's alpha from
    // one used as it is.
    Image* MakeQuad() {
        Image* img = MakeImage(MakeCanvas("Canvas"), "Img", {0, 0}, {100, 50});
        img->SetColor({1, 1, 1, 0.5f});
        return img;
    }
    static UIMesh Built(const Graphic& g) {
        UIMesh mesh;
        g.BuildMesh(mesh);
        return mesh;
    }
    static UIMesh Drawn(const Graphic& g) {
        UIMesh mesh;
        g.PopulateMesh(mesh);
        return mesh;
    }
};

TEST_F(MeshModifierTest, WithoutModifiersTheGraphicIsDrawnAsBuilt) {
    Image* img = MakeQuad();
    UIMesh drawn = Drawn(*img), built = Built(*img);
    ASSERT_EQ(drawn.vertices.size(), built.vertices.size());
    EXPECT_EQ(drawn.indices, built.indices);
}

// The drawn mesh holds the n shadow vertices first and the graphic's own n after them. Later
// triangles paint over earlier ones, so this order keeps the shadow underneath.
TEST_F(MeshModifierTest, AShadowIsACopyMovedAndColouredUnderTheGraphic) {
    Image* img = MakeQuad();
    auto* shadow = img->GetObject()->AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 1, 0.8f});
    shadow->SetEffectDistance({3, -4});
    UIMesh built = Built(*img), drawn = Drawn(*img);
    std::size_t n = built.vertices.size();
    ASSERT_EQ(drawn.vertices.size(), 2 * n);
    ASSERT_EQ(drawn.indices.size(), 2 * built.indices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const UIVertex& copy = drawn.vertices[i];
        EXPECT_FLOAT_EQ(copy.position.x, built.vertices[i].position.x + 3);
        EXPECT_FLOAT_EQ(copy.position.y, built.vertices[i].position.y - 4);
        // 0.8 * 0.5 = 0.4, while red, green and blue come from the effect colour alone.
        EXPECT_EQ(copy.color, (Color{0, 0, 1, 0.4f})) << "the effect's alpha times the graphic's";
        EXPECT_EQ(drawn.vertices[n + i].color, built.vertices[i].color) << "the graphic itself comes last";
        EXPECT_EQ(drawn.vertices[n + i].position, built.vertices[i].position);
    }
    // The graphic's triangles are drawn after the shadow's, over the graphic's own vertices.
    for (std::size_t k = 0; k < built.indices.size(); ++k) {
        EXPECT_EQ(drawn.indices[k], built.indices[k]);
        // The graphic's vertices now start at n, so its indices must shift by n or they would draw
        // the shadow twice.
        EXPECT_EQ(drawn.indices[built.indices.size() + k], built.indices[k] + n);
    }
    shadow->SetUseGraphicAlpha(false);
    // Vertex 0 belongs to the shadow, which now keeps its own 0.8 instead of 0.4.
    EXPECT_FLOAT_EQ(Drawn(*img).vertices[0].color.a, 0.8f);
}

TEST_F(MeshModifierTest, ModifiersRunInTheOrderAddedAndOnlyWhileEnabled) {
    Image* img = MakeQuad();
    auto* shadow = img->GetObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({10, 0});
    auto* stretch = img->GetObject()->AddComponent<Stretch>();
    float x0 = Built(*img).vertices[0].position.x;
    // With x0 = -50 this order gives (-50 + 10) * 2 = -80, the reverse order -50 * 2 + 10 = -90.
    EXPECT_FLOAT_EQ(Drawn(*img).vertices[0].position.x, (x0 + 10) * 2) << "shadow first, then the stretch";
    stretch->SetEnabled(false);
    EXPECT_FLOAT_EQ(Drawn(*img).vertices[0].position.x, x0 + 10);
    shadow->SetEnabled(false);
    EXPECT_EQ(Drawn(*img).vertices.size(), Built(*img).vertices.size());
}

TEST_F(MeshModifierTest, ChangingOrSwitchingAShadowMarksTheGraphicForRedrawing) {
    Image* img = MakeQuad();
    auto* shadow = img->GetObject()->AddComponent<Shadow>();
    // Lets a frame pass so that the version is read after the setup has been through an update.
    Frames(1);
    auto version = img->Version();
    shadow->SetEffectDistance({2, 2});
    EXPECT_GT(img->Version(), version);
    // Read again, so that the next check proves the effect of disabling by itself and not that of
    // the distance change.
    version = img->Version();
    shadow->SetEnabled(false);
    EXPECT_GT(img->Version(), version);
}

TEST_F(MeshModifierTest, TemplatesNameTheShadowWithItsSettings) {
    std::string error;
    Object* o = ViewTemplate::Build(nlohmann::json::parse(R"({"name": "Img", "components": [{"type": "Image"},
            {"type": "Shadow", "effectColor": "#FF000080", "effectDistance": [2, -6], "useGraphicAlpha": false}]})"),
                                    MakeCanvas("Canvas"), nullptr, &error);
    ASSERT_TRUE(o) << error;
    auto* shadow = o->GetComponent<Shadow>();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->EffectDistance(), (Vector2{2, -6}));
    EXPECT_FLOAT_EQ(shadow->EffectColor().r, 1);
    // The last two hex digits are the alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(shadow->EffectColor().a, 128 / 255.f, 1e-6);
    EXPECT_FALSE(shadow->UseGraphicAlpha());
    // The shadow is second in the template's component list and must come back at the same index.
    // The JSON library compares integers and floats by value, so 2 matches 2.0.
    EXPECT_EQ(ViewTemplate::Serialize(*o)["components"][1]["effectDistance"], nlohmann::json({2, -6}));
}

}  // namespace
