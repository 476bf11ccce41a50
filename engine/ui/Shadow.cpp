/*
 * Bakes the shadow into the graphic's mesh, so each setter marks the vertices dirty to have it
 * rebuilt.
 */
#include "engine/ui/Shadow.h"

namespace engine {

void Shadow::SetEffectColor(Color color) {
    _effectColor = color;
    SetVerticesDirty();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    _effectDistance = distance;
    SetVerticesDirty();
}

void Shadow::SetUseGraphicAlpha(bool on) {
    _useGraphicAlpha = on;
    SetVerticesDirty();
}

void Shadow::AppendCopy(const UIMesh& source, UIMesh& out, Vector2 offset, Color color) const {
    // Source indices count from the source's own first vertex; with 4 vertices already in out,
    // index 2 becomes 6.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (UIVertex v : source.vertices) {
        // An effect alpha of 0.5 over a vertex alpha of 0.5 gives 0.25.
        float alpha = _useGraphicAlpha ? color.a * v.color.a : color.a;
        v.position = v.position + offset;
        v.color = {color.r, color.g, color.b, alpha};
        out.vertices.push_back(v);
    }
    for (std::uint32_t i : source.indices) out.indices.push_back(base + i);
}

void Shadow::AppendOriginal(const UIMesh& source, UIMesh& out) {
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), source.vertices.begin(), source.vertices.end());
    for (std::uint32_t i : source.indices) out.indices.push_back(base + i);
}

// Builds into a separate mesh, because both appends read the source while out grows; the shadow
// goes first to lie underneath.
void Shadow::ModifyMesh(UIMesh& mesh) const {
    UIMesh out;
    out.vertices.reserve(mesh.vertices.size() * 2);
    out.indices.reserve(mesh.indices.size() * 2);
    AppendCopy(mesh, out, _effectDistance, _effectColor);
    AppendOriginal(mesh, out);
    mesh = std::move(out);
}

}  // namespace engine
