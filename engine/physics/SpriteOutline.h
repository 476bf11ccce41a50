// engine/physics/SpriteOutline.h: a polygon around the opaque part of a sprite, for hit tests.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class Object;
class PolygonCollider2D;

class SpriteOutline {
public:
    // The boundary of the largest 4-connected region with alpha >= `alphaThreshold` inside `pixelRect`
    // (pixels, origin top-left), along pixel edges, simplified to within `tolerance` pixels. Points are
    // pixel coordinates relative to the rect, y down. Empty when nothing is opaque.
    static std::vector<Vector2> Trace(const Bitmap& image, Rect pixelRect, std::uint8_t alphaThreshold = 1,
                                      float tolerance = 1.0f);
    // Ramer-Douglas-Peucker over a closed polygon; keeps at least three points.
    static std::vector<Vector2> Simplify(const std::vector<Vector2>& closed, float tolerance);
    // The sprite's outline in its local units (pivot origin, y up, pixels / pixels-per-unit): the
    // metadata outline when it has one, else a traced one.
    static std::vector<Vector2> ForSprite(const Sprite& sprite, std::uint8_t alphaThreshold = 1,
                                          float tolerance = 1.0f);
    // A polygon collider on `object` with the sprite's outline, as a trigger when `trigger`.
    static PolygonCollider2D* AddCollider(Object& object, const Sprite& sprite, bool trigger = true);
};

}  // namespace engine
