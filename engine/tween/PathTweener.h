// engine/tween/PathTweener.h: moves a point along a Catmull-Rom curve from where it is through way points.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Startup must run before the first Render, because it builds the path that Render reads.
class PathTweener : public TweenCore {
public:
    PathTweener(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                std::vector<Vector3> waypoints, double duration, int resolution)
        : _get(std::move(getter)),
          _set(std::move(setter)),
          _waypoints(std::move(waypoints)),
          _duration(duration < 0 ? 0 : duration),
          _resolution(resolution) {}

    double Duration() const override { return _duration; }

    // The current position becomes the first point here and not at construction, so the curve
    // begins where the value is when the tween starts. Running it again replaces the path with one
    // from the new position.
    void Startup() override {
        std::vector<Vector3> points;
        points.reserve(_waypoints.size() + 1);
        points.push_back(_get());
        points.insert(points.end(), _waypoints.begin(), _waypoints.end());
        _path.emplace(std::move(points), _resolution);
    }

    void Render(double time, bool) override {
        // A zero duration counts as finished. An eased fraction below 0 or above 1 stays on the
        // end points, because PointAt clamps it.
        float t = EaseValue(ease, _duration > 0 ? static_cast<float>(time / _duration) : 1.f);
        _set(_path->PointAt(t));
    }

private:
    std::function<Vector3()> _get;
    std::function<void(Vector3)> _set;
    std::vector<Vector3> _waypoints;
    double _duration;
    int _resolution;
    std::optional<CatmullRomPath> _path;
};

}  // namespace engine
