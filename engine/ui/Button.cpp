/*
 * Turns a pointer click into onClick while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractableInHierarchy()) onClick.Invoke();
}

}  // namespace engine
