/*
 * Maps screen points into a rectangle's local space or to its depth, and tests whether it contains
 * them.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              Vector2& local) {
    Matrix2D m = rect.WorldMatrix();
    // A scale of zero leaves no inverse, so `local` keeps its old value.
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(ScreenToWorld(screen).XY());
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              Vector3& world) {
    Vector3 w = ScreenToWorld(screen);
    // Only z comes from the rectangle, so no inverse is needed.
    world = {w.x, w.y, rect.Position().z};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
    return rect.ContainsWorldPoint(ScreenToWorld(screen).XY());
}

}  // namespace engine
