// engine/ui/Button.h: a clickable widget.
#pragma once
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

// The click arrives through the PointerClickHandler interface and leaves through the public
// signal, which other code can listen to.
class Button : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
