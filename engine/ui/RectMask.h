// engine/ui/RectMask.h: clips the graphics below it to its rectangle, for drawing and for the pointer.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class RectMask : public Component {
public:
    // The world (screen) rectangle that clips; an axis-aligned box around the mask's corners.
    Rect ClipRect() const { return Transform().WorldBounds(); }
};

}  // namespace engine
