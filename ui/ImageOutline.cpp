/*
 * Draws an outline by rebuilding a graphic's mesh as eight tinted, shifted copies followed by the
 * original, and registers the two outline effects for templates.
 */
#include "ui/ImageOutline.h"

#include <cmath>

#include "engine/resources/ViewTemplate.h"
#include "ui/TestOutline.h"

namespace {
// The outline colour is taken in 8-bit channels, rounded.
std::uint8_t Byte8(float channel) {
    // Clamping first keeps the result within 0 to 255: 0.5 gives 127.5 and rounds to 128, while
    // 1.2 gives 255.
    return static_cast<std::uint8_t>(std::lround(engine::Clamp01(channel) * 255.f));
}
float Byte(float channel) {
    return static_cast<float>(Byte8(channel)) / 255.f;
}
}  // namespace

void ImageOutline::ModifyMesh(engine::UIMesh& mesh) const {
    engine::Vector2 d = EffectDistance();
    if (d.x == 0 && d.y == 0) return;
    float k = bevelAngleCoefficient;
    engine::Color c = EffectColor();
    c = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    // With a distance of (2, 2) and k = 0.7071, the corner copies move by 2 on both axes and the
    // side copies by about 1.41 on one.
    const engine::Vector2 offsets[] = {{d.x, d.y},  {d.x * k, 0},  {d.x, -d.y},  {0, d.y * k},
                                       {-d.x, d.y}, {-d.x * k, 0}, {-d.x, -d.y}, {0, -d.y * k}};
    engine::UIMesh out;
    // Eight copies and the original make nine times the input.
    out.vertices.reserve(mesh.vertices.size() * 9);
    out.indices.reserve(mesh.indices.size() * 9);
    for (engine::Vector2 offset : offsets) AppendCopy(mesh, out, offset, c);
    // The original goes in last so that it is drawn over the copies.
    AppendOriginal(mesh, out);
    mesh = std::move(out);
}

void ImageOutline::RegisterTemplateComponents() {
    using engine::ComponentRegistry;
    // Each name is registered only when absent, so a repeated call adds nothing.
    if (!ComponentRegistry::Find("ImageOutline")) {
        engine::Properties<ImageOutline> p;
        p.Field("bevelAngleCoefficient", &ImageOutline::bevelAngleCoefficient);
        ComponentRegistry::RegisterOver<ImageOutline>("ImageOutline", "Shadow", std::move(p));
    }
    if (!ComponentRegistry::Find("TestOutline")) {
        engine::Properties<TestOutline> p;
        p.Colour("gradualColor", &TestOutline::GradualColorValue, [](TestOutline& o, engine::Color c) {
            o.SetGradualColor({Byte8(c.r), Byte8(c.g), Byte8(c.b), Byte8(c.a)});
        });
        ComponentRegistry::RegisterOver<TestOutline>("TestOutline", "Shadow", std::move(p));
    }
}
