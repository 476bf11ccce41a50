// engine/ui/Shadow.h: a drop shadow: a copy of the graphic's mesh in the effect colour, moved by the effect
// distance and drawn under the graphic. Outline effects build on it with more copies.
#pragma once
#include "engine/core/Types.h"
#include "engine/ui/MeshModifier.h"

namespace engine {

class Shadow : public MeshModifier {
public:
    Color EffectColor() const { return _effectColor; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 distance);
    // The copies take each vertex's own alpha times the effect colour's.
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool on);

    void ModifyMesh(UIMesh& mesh) const override;

protected:
    // Appends to `out` a copy of `source` moved by `offset` in `color`.
    void AppendCopy(const UIMesh& source, UIMesh& out, Vector2 offset, Color color) const;
    // Appends `source` itself, unchanged: what comes last is drawn on top.
    static void AppendOriginal(const UIMesh& source, UIMesh& out);

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

}  // namespace engine
