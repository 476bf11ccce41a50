// engine/tween/CatmullRomPath.h: a Catmull-Rom curve through way points, walked at constant speed.
#pragma once
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class CatmullRomPath {
public:
    // `resolution` samples per segment measure the length; at least one is taken.
    CatmullRomPath(std::vector<Vector3> points, int resolution);

    float Length() const { return _lengths.empty() ? 0 : _lengths.back(); }
    // The point at fraction `t` of the length (0: first point, 1: last point).
    Vector3 PointAt(float t) const;
    // The point at parameter `u` of segment `segment`, u in [0, 1]: passes through each way point.
    Vector3 SegmentPoint(std::size_t segment, float u) const;

private:
    std::vector<Vector3> _points;
    int _resolution;
    std::vector<float> _lengths;  // cumulative length at each sample
};

}  // namespace engine
