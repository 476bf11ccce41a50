// engine/ui/Graphic.h: the base of everything drawn on a canvas: colour, material, mesh, raycast target.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(Color color);
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // A material of the graphic's own; nullptr draws with the renderer's default for the graphic.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material);

    // The nearest canvas at or above the object; nullptr when the graphic is on no canvas.
    Canvas* GetCanvas() const;
    // What the renderer draws: the mesh in local space and its texture (nullptr: plain colour).
    virtual void BuildMesh(UIMesh& mesh) const;
    // The mesh as drawn: BuildMesh, then the enabled mesh modifiers on the object (MeshModifier.h).
    void PopulateMesh(UIMesh& mesh) const;
    // Something outside the graphic (a mesh modifier's setting) changed its mesh.
    void SetVerticesDirty() { MarkDirty(); }
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    // Changes whenever the mesh would change through this graphic's own setters.
    std::uint64_t Version() const { return _version; }

    // For the automation agent and tests.
    Rect ScreenRect() const { return Transform().WorldBounds(); }
    virtual std::string SpriteName() const { return {}; }
    void Inspect(nlohmann::json& out) const override;

protected:
    void MarkDirty() { ++_version; }
    // The quad of the whole rectangle with uv (0,0)-(1,1).
    void AddRectQuad(UIMesh& mesh, Rect uv = {0, 0, 1, 1}) const;

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    std::uint64_t _version = 1;
};

}  // namespace engine
