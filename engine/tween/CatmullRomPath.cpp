/*
 * Samples the curve once, in the constructor, into a table of running lengths. PointAt finds a
 * wanted length in that table by binary search and turns it into a segment and a parameter, from
 * which SegmentPoint computes the cubic.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : _points(std::move(points)), _resolution(resolution < 1 ? 1 : resolution) {
    // Without a segment the table stays empty and Length() is 0; PointAt answers for zero or one
    // point itself.
    if (_points.size() < 2) return;
    std::size_t segments = _points.size() - 1;
    _lengths.reserve(segments * _resolution + 1);
    _lengths.push_back(0);
    Vector3 prev = _points.front();
    for (std::size_t s = 0; s < segments; ++s)
        for (int i = 1; i <= _resolution; ++i) {
            Vector3 p = SegmentPoint(s, static_cast<float>(i) / _resolution);
            _lengths.push_back(_lengths.back() + (p - prev).Length());
            prev = p;
        }
}

Vector3 CatmullRomPath::SegmentPoint(std::size_t s, float u) const {
    const Vector3& p1 = _points[s];
    const Vector3& p2 = _points[s + 1];
    // The ends are extended by mirroring their neighbour, so the curve starts and stops on the end points.
    Vector3 p0 = s > 0 ? _points[s - 1] : p1 * 2 - p2;
    Vector3 p3 = s + 2 < _points.size() ? _points[s + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

Vector3 CatmullRomPath::PointAt(float t) const {
    if (_points.empty()) return {};
    if (_points.size() == 1 || t <= 0) return _points.front();
    if (t >= 1) return _points.back();
    float total = Length();
    if (total <= 0) return _points.back();
    float want = t * total;
    // With three points, resolution 2 and lengths 0, 1, 2, 4, 6, t = 0.5 wants 3: i is 3, frac 0.5
    // and sample 2.5, which is segment 1 at u = 0.25.
    auto it = std::upper_bound(_lengths.begin(), _lengths.end(), want);
    std::size_t i = static_cast<std::size_t>(it - _lengths.begin());  // sample i is past `want`
    if (i >= _lengths.size()) return _points.back();
    float a = _lengths[i - 1], b = _lengths[i];
    float frac = b > a ? (want - a) / (b - a) : 0;
    float sample = static_cast<float>(i - 1) + frac;
    // The upper limit keeps a sample that rounds up to the very end in the last segment.
    std::size_t segment =
        std::min<std::size_t>(static_cast<std::size_t>(sample / _resolution), _points.size() - 2);
    return SegmentPoint(segment, (sample - segment * _resolution) / _resolution);
}

}  // namespace engine
