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

private:
    Handle<PolygonCollider2D> _collider;
};

}  // namespace engine
