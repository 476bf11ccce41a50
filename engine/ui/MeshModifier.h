// engine/ui/MeshModifier.h: a component that changes the mesh of the graphic on its object before it is drawn
// (shadows, outlines). The enabled modifiers of an object run in the order they were added, after the
// graphic has built its mesh; texts are drawn from their glyphs, not from a mesh, and are left as they are.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class MeshModifier : public Component {
public:
    virtual void ModifyMesh(UIMesh& mesh) const = 0;

protected:
    // A setting changed what ModifyMesh makes: the graphic on the object is drawn anew.
    void SetVerticesDirty() const;
    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }
};

}  // namespace engine
