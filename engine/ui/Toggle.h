// engine/ui/Toggle.h: an on/off widget that flips on click and shows its graphic while on.
#pragma once
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    // Changing the value shows or hides the check graphic and, when `notify`, calls the listeners.
    void SetIsOn(bool on, bool notify = true);
    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;
    void Inspect(nlohmann::json& out) const override;

private:
    void ShowState();
    bool _isOn = false;
    Handle<Graphic> _graphic;
};

}  // namespace engine
