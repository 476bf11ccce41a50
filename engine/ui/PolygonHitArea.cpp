#include "engine/ui/PolygonHitArea.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool PolygonHitArea::IsRaycastLocationValid(Vector2 screenPoint) const {
    auto* c = _collider.Get();
    return !c || c->OverlapPoint(RectTransformUtility::ScreenToWorld(screenPoint).XY());
}

}  // namespace engine
