// ui/PolygonImage.h: an image that only takes touches inside a polygon collider's outline.
#pragma once
#include "engine/core/Handle.h"
#include "engine/input/EventHandlers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Image.h"

class PolygonImage : public engine::Image, public engine::RaycastFilter {
public:
    void Init(engine::PolygonCollider2D* polygon) { _polygon.Reset(polygon); }
    // Without a polygon every point hits.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

private:
    engine::Handle<engine::PolygonCollider2D> _polygon;
};
