/*
 * Passes a modifier's change on to its object's graphic, if any.
 */
#include "engine/ui/MeshModifier.h"

#include "engine/ui/Graphic.h"

namespace engine {

void MeshModifier::SetVerticesDirty() const {
    if (auto* graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

}  // namespace engine
