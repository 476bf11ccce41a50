// engine/input/PointerEventData.h: what the event system tells handlers about the one pointer.
#pragma once
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Handle<Object> object;
    Handle<Graphic> graphic;
    std::int32_t sortingOrder = 0;
    int depth = 0;  // place in the drawing order (higher is drawn later, on top)
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool IsValid() const { return static_cast<bool>(object); }
};

class PointerEventData {
public:
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    Handle<Object> pointerEnter;
    Handle<Object> pointerPress;     // the object that took the press
    Handle<Object> rawPointerPress;  // the object under the pointer at the press
    Handle<Object> pointerDrag;      // the object that takes drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
