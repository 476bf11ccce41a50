// engine/tween/ValueTweener.h: a tween of one value read and written through a getter and a setter.
#pragma once
#include <cmath>
#include <functional>

#include "engine/core/Types.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace tweenmath {
// Does not clamp t, because easing curves may overshoot: from 10 to 20 at t = 1.2 gives 22.
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline int Mix(int a, int b, float t) {
    return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
}
inline Vector2 Mix(Vector2 a, Vector2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Overload resolution prefers this to the template below, so Color needs no operator+ here.
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class T>
T Add(T a, T b) {
    return a + b;
}
}  // namespace tweenmath

template <class T>
class ValueTweener : public TweenCore {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : _get(std::move(getter)),
          _set(std::move(setter)),
          _end(end),
          _duration(duration < 0 ? 0 : duration) {}

    double Duration() const override { return _duration; }

    // Has to run before Render, which mixes from the start read here. A relative end becomes
    // absolute at this point, so SetRelative only matters before it.
    void Startup() override {
        _start = _get();
        if (_relative) _end = tweenmath::Add(_start, _end);
    }

    void Render(double time, bool) override {
        // A zero duration, which negative ones are turned into, counts as finished and avoids the
        // division.
        float t = _duration > 0 ? static_cast<float>(time / _duration) : 1.f;
        float e = EaseValue(ease, t);
        // Exact ends, so that a finished tween sits on its target to the last bit.
        _set(e == 1.f ? _end : e == 0.f ? _start : tweenmath::Mix(_start, _end, e));
    }

    void MakeFrom() override {
        // The current value must be read before the end is written over it. With 50 now and an end
        // of 0, the value jumps to 0 and the end becomes 50; Startup then reads 0 as its start.
        // That end is absolute, hence the cleared flag.
        T now = _get();
        _set(_end);
        _end = now;
        _relative = false;
    }
    void SetRelative(bool relative) override { _relative = relative; }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _start{};
    T _end;
    double _duration;
    bool _relative = false;
};

}  // namespace engine
