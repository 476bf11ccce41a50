/*
 * Replaces the mesh with n tinted copies followed by the original, so the graphic draws over its
 * outline. The copies sit on a circle whose radius is the length of the effect distance, and that
 * length also decides n.
 */
#include "ui/TestOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/BrynLog.h"

void TestOutline::SetGradualColor(engine::Color32 color) {
    _gradualColor = color;
    SetVerticesDirty();
}

// A distance of 6 gives 14.4 * 6 / 12 = 7.2, so 8 copies; 0 is raised to 1 copy, and beyond 30 the
// formula passes 12 and is cut to it.
int TestOutline::RepeatCount(float distanceLength) {
    float d = std::max(distanceLength, 0.f);
    int n = static_cast<int>(std::ceil(RENDER_LIMITED * 1.2f * d / (d + 6)));
    return std::clamp(n, 1, RENDER_LIMITED);
}

void TestOutline::ModifyMesh(engine::UIMesh& mesh) const {
    engine::Vector2 d = EffectDistance();
    int n = RepeatCount(std::hypot(d.x, d.y));
    if (n != _repeatRender) BrynLog::Log(this, "", "RepeatRender:{0}", n);
    _repeatRender = n;
    engine::Color from = EffectColor();
    engine::Color to = GradualColorValue();
    engine::UIMesh out;
    out.vertices.reserve(mesh.vertices.size() * static_cast<std::size_t>(n + 1));
    out.indices.reserve(mesh.indices.size() * static_cast<std::size_t>(n + 1));
    for (int i = 0; i < n; ++i) {
        float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(n);
        float c = std::cos(angle), s = std::sin(angle);
        // The distance vector turned by the angle: (1, 0) with four copies gives (1, 0), (0, 1),
        // (-1, 0) and (0, -1).
        engine::Vector2 offset{d.x * c - d.y * s, d.x * s + d.y * c};
        // Runs from 0 at the first copy to 1 at the last; a single copy takes the effect colour
        // and avoids dividing by zero.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
        engine::Color color{engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t),
                            engine::Lerp(from.b, to.b, t), engine::Lerp(from.a, to.a, t)};
        AppendCopy(mesh, out, offset, color);
    }
    AppendOriginal(mesh, out);
    mesh = std::move(out);
}
