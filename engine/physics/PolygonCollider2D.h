// engine/physics/PolygonCollider2D.h: a simple polygon (any winding, convex or not) as a collider.
#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& GetPoints() const { return _points; }
    void SetPoints(std::vector<Vector2> points) { _points = std::move(points); }
    std::vector<Vector2> WorldPoints() const;
    // Mean of the points (local space).
    Vector2 Centroid() const;

    bool OverlapPoint(Vector2 world) const override;
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance) const override;
    void Inspect(nlohmann::json& out) const override;

    // Even-odd containment of a point in a polygon; points on an edge count as inside.
    static bool Contains(const std::vector<Vector2>& polygon, Vector2 p);
    // A point well inside the polygon (the middle of its widest horizontal span), also for shapes whose
    // centroid lies outside them; false for a polygon without area.
    static bool InteriorPoint(const std::vector<Vector2>& polygon, Vector2& out);

private:
    std::vector<Vector2> _points;
};

}  // namespace engine
