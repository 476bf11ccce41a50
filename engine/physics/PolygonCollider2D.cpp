/*
 * Tests points and rays against a polygon held as local points, with the collider's offset added
 * before the object's world matrix. Point queries bring the point into local space, while ray
 * queries take the polygon into world space so that distances and normals come out in world units.
 * Both rest on the same containment test.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len = ab.Length();
    // The cross product is the edge length times the distance from its line, so scaling by length
    // allows about 1e-4 units off edges longer than 1.
    if (std::abs(Cross(ab, ap)) > 1e-4f * std::max(1.0f, len)) return false;
    float t = (ap.x * ab.x + ap.y * ab.y);
    return t >= 0 && t <= ab.x * ab.x + ab.y * ab.y;
}
}  // namespace

bool PolygonCollider2D::Contains(const std::vector<Vector2>& poly, Vector2 p) {
    if (poly.size() < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vector2 a = poly[i], b = poly[j];
        if (OnSegment(p, a, b)) return true;
        // The strict comparison on both ends counts a shared vertex once and skips horizontal
        // edges, which would divide by zero. For a square from (0, 0) to (2, 2), the point (1, 1)
        // has only the crossing at x = 2 to its right, so it is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool PolygonCollider2D::InteriorPoint(const std::vector<Vector2>& poly, Vector2& out) {
    if (poly.size() < 3) return false;
    std::vector<float> ys;
    for (Vector2 v : poly) ys.push_back(v.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    float bestWidth = 0;
    std::vector<float> xs;
    // Scan lines halfway between vertex heights never pass through a vertex.
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        float y = (ys[k] + ys[k + 1]) / 2;
        xs.clear();
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            Vector2 a = poly[i], b = poly[j];
            if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as entry and exit. The triangle (0, 0), (4, 0), (0, 4) is
        // scanned at y = 2, crosses at 0 and 2, and yields (1, 2).
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            if (xs[i + 1] - xs[i] > bestWidth) {
                bestWidth = xs[i + 1] - xs[i];
                out = {(xs[i] + xs[i + 1]) / 2, y};
            }
    }
    return bestWidth > 0;
}

std::vector<Vector2> PolygonCollider2D::WorldPoints() const {
    Matrix2D m = Transform().WorldMatrix();
    std::vector<Vector2> out;
    out.reserve(_points.size());
    for (Vector2 p : _points) out.push_back(m.Apply(p + GetOffset()));
    return out;
}

// Leaves out the collider's offset.
Vector2 PolygonCollider2D::Centroid() const {
    Vector2 sum;
    for (Vector2 p : _points) sum += p;
    return _points.empty() ? sum : sum / static_cast<float>(_points.size());
}

bool PolygonCollider2D::OverlapPoint(Vector2 world) const {
    Matrix2D m = Transform().WorldMatrix();
    // A matrix that flattens the shape, such as a zero scale, has no inverse, so nothing overlaps.
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    return Contains(_points, m.Inverse().Apply(world) - GetOffset());
}

RaycastHit2D PolygonCollider2D::Raycast(Vector2 origin, Vector2 direction, float distance) const {
    RaycastHit2D hit;
    float len = direction.Length();
    if (len <= 0 || _points.size() < 3) return hit;
    Vector2 dir = direction / len;
    auto world = WorldPoints();
    if (Contains(world, origin)) {
        hit.collider = const_cast<PolygonCollider2D*>(this);
        hit.point = origin;
        // No edge was crossed, so the normal simply faces back along the ray.
        hit.normal = -dir;
        return hit;
    }
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0, j = world.size() - 1; i < world.size(); j = i++) {
        Vector2 a = world[j], e = world[i] - world[j];
        float denom = Cross(dir, e);
        if (std::abs(denom) < 1e-12f) continue;
        Vector2 ao = a - origin;
        // Solves origin + dir * t = a + e * u. From (0, 0) along (1, 0), an edge from (3, -1) to
        // (3, 1) gives t = 3 and u = 0.5.
        float t = Cross(ao, e) / denom;    // along the ray
        float u = Cross(ao, dir) / denom;  // along the edge
        if (t < 0 || u < 0 || u > 1 || t > distance || t >= best) continue;
        best = t;
        Vector2 n{e.y, -e.x};
        float nl = n.Length();
        n = n / nl;
        // The winding is unknown, so the normal is turned to face the ray's origin side.
        if (n.x * dir.x + n.y * dir.y > 0) n = -n;
        hit.collider = const_cast<PolygonCollider2D*>(this);
        hit.point = origin + dir * t;
        hit.normal = n;
        hit.distance = t;
    }
    return hit;
}

void PolygonCollider2D::Inspect(nlohmann::json& out) const {
    out["isTrigger"] = IsTrigger();
    out["points"] = static_cast<int>(_points.size());
}

}  // namespace engine
