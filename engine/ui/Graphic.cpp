/*
 * Keeps the colour and material that graphics share and builds their mesh. Changes raise a version
 * number, from which a reader can tell that a mesh it holds is stale. PopulateMesh calls the
 * virtual BuildMesh, here a single quad, and then lets the modifiers rework the result.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/MeshModifier.h"

namespace engine {

void Graphic::SetColor(Color color) {
    // An equal colour leaves the version alone, so a tween resting on one value causes no rebuild.
    if (color == _color) return;
    _color = color;
    MarkDirty();
}

void Graphic::SetAlpha(float alpha) {
    Color c = _color;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    MarkDirty();
}

Canvas* Graphic::GetCanvas() const {
    // Starts at the object itself; a disabled canvas is passed over and the search goes on
    // upwards.
    for (Object* o = GetObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void Graphic::AddRectQuad(UIMesh& mesh, Rect uv) const {
    Rect r = Transform().GetRect();
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uv.x, uv.y}, {uv.xMax(), uv.yMax()}, _color);
}

void Graphic::BuildMesh(UIMesh& mesh) const {
    mesh.Clear();
    AddRectQuad(mesh);
}

void Graphic::PopulateMesh(UIMesh& mesh) const {
    BuildMesh(mesh);
    // Most graphics have none: one lookup, no walk.
    if (!GetComponent<MeshModifier>()) return;
    // Modifiers run in component order, each on the mesh the previous one left, so reordering them
    // can change the result.
    for (Component* c : GetObject()->Components())
        if (auto* modifier = ComponentCast<const MeshModifier>(c); modifier && modifier->Enabled())
            modifier->ModifyMesh(mesh);
}

void Graphic::Inspect(nlohmann::json& out) const {
    Rect r = ScreenRect();
    out["screenRect"] = {r.x, r.y, r.width, r.height};
    out["color"] = {_color.r, _color.g, _color.b, _color.a};
    out["raycastTarget"] = _raycastTarget;
    if (_material && _material->GetShader()) out["shader"] = _material->GetShader()->Name();
}

}  // namespace engine
