// engine/ui/RectTransformUtility.h: between screen pixels and rectangles. The world is the screen
// (pixels, origin bottom-left, y up), so screen and world points differ only in z.
#pragma once
#include "engine/core/RectTransform.h"

namespace engine {

class RectTransformUtility {
public:
    static Vector3 ScreenToWorld(Vector2 screen) { return {screen.x, screen.y, 0}; }
    static Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }
    // The screen point in the rectangle's local space (pivot origin); false when the rectangle is degenerate.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local);
    // The screen point on the rectangle's plane, in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
};

}  // namespace engine
