// engine/physics/Physics2D.h: queries over every enabled collider in the active tree. Results come in
// hierarchy order (pre-order); raycasts nearest first.
#pragma once
#include <limits>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class Physics2D {
public:
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world);
    static Collider2D* OverlapPoint(Vector2 world);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity());
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity());
};

}  // namespace engine
