// engine/ui/Selectable.h: the base of widgets the player works: interactable unless it or a canvas group
// above says otherwise.
#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component {
public:
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Own flag, enabled and active, and every canvas group above allows interaction.
    bool IsInteractableInHierarchy() const;
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { _targetGraphic.Reset(g); }

    void Inspect(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    bool _interactable = true;
    Handle<Graphic> _targetGraphic;
};

}  // namespace engine
