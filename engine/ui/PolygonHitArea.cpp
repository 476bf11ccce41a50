/*
 * Tests screen points against a collider's polygon, and finds a point to press on an object or
 * below it.
 */
#include "engine/ui/PolygonHitArea.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool PolygonHitArea::IsRaycastLocationValid(Vector2 screenPoint) const {
    auto* c = _collider.Get();
    return !c || c->OverlapPoint(RectTransformUtility::ScreenToWorld(screenPoint).XY());
}

Vector2 PolygonHitArea::HitPoint() const {
    Vector2 world;
    auto* c = _collider.Get();
    // The centre of the bounds also serves when InteriorPoint finds nothing.
    if (!c || !PolygonCollider2D::InteriorPoint(c->WorldPoints(), world))
        world = GetObject()->Transform().WorldBounds().center();
    return RectTransformUtility::WorldToScreenPoint(Vector3(world));
}

// Searches depth first, finishing one active child's subtree before its next sibling. On false,
// `out` is not written.
bool PolygonHitArea::HitPointOf(const Object& o, Vector2& out) {
    if (auto* area = o.GetComponent<PolygonHitArea>(); area && area->IsActiveAndEnabled()) {
        out = area->HitPoint();
        return true;
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i)->ActiveInHierarchy() && HitPointOf(*o.Child(i), out)) return true;
    return false;
}

}  // namespace engine
