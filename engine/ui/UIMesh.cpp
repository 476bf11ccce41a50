/*
 * Appends shapes as indexed triangles, with indices offset by the vertices already present, so
 * that several shapes can share one mesh.
 */
#include "engine/ui/UIMesh.h"

namespace engine {

void UIMesh::AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Corners go in as bottom-left, top-left, top-right, bottom-right.
    vertices.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, color});
    vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color});
    vertices.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, color});
    vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color});
    // Counter-clockwise with y up, like the fans.
    indices.insert(indices.end(), {base, base + 3, base + 2, base + 2, base + 1, base});
}

void UIMesh::AddFan(const std::vector<UIVertex>& polygon) {
    if (polygon.size() < 3) return;
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    // Five corners give triangles 0-1-2, 0-2-3 and 0-3-4, which keep the polygon's winding.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

}  // namespace engine
