// engine/ui/PolygonHitArea.h: narrows the hits of its object's graphic to a polygon collider's outline.
// Without a collider every point of the rectangle hits.
#pragma once
#include "engine/core/Handle.h"
#include "engine/input/EventHandlers.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine {

class PolygonHitArea : public Component, public RaycastFilter {
public:
    PolygonCollider2D* Collider() const { return _collider.Get(); }
    void SetCollider(PolygonCollider2D* collider) { _collider.Reset(collider); }

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;
    // A screen point that hits: inside the polygon, or the rectangle's centre without a collider.
    Vector2 HitPoint() const;
    // The hit point of the object's own hit area, else of the first one among its descendants; false when
    // there is none.
    static bool HitPointOf(const Object& o, Vector2& out);

private:
    Handle<PolygonCollider2D> _collider;
};

}  // namespace engine
