/*
 * Takes the graphic on the same object as target when none was assigned before waking, and
 * combines own flag, active state and canvas groups into one answer.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic.Reset(GetComponent<Graphic>());
}

bool Selectable::IsInteractableInHierarchy() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetObject());
}

void Selectable::Inspect(nlohmann::json& out) const {
    out["interactable"] = IsInteractableInHierarchy();
}

}  // namespace engine
