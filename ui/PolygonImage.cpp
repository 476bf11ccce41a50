/*
 * Projects the screen point onto the image's rectangle in world space and lets the polygon decide;
 * a point that cannot be projected is a miss.
 */
#include "ui/PolygonImage.h"

#include "engine/ui/RectTransformUtility.h"

bool PolygonImage::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    const engine::PolygonCollider2D* polygon = _polygon.Get();
    if (!polygon) return true;
    engine::Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(Transform(), screenPoint, world))
        return false;
    return polygon->OverlapPoint({world.x, world.y});
}
