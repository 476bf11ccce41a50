/*
 * Keeps the check graphic's enabled state equal to the value; clicks go through SetIsOn too.
 */
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    // Comes last, so listeners find the value and graphic already updated; setting the same value
    // again returns early above.
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetCheckGraphic(Graphic* g) {
    _graphic.Reset(g);
    ShowState();
}

void Toggle::ShowState() {
    if (auto* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractableInHierarchy()) SetIsOn(!_isOn);
}

void Toggle::Inspect(nlohmann::json& out) const {
    Selectable::Inspect(out);
    out["isOn"] = _isOn;
}

}  // namespace engine
