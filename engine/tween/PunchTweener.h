// engine/tween/PunchTweener.h: a shake that swings a value around where it started and comes back to rest
// there.
#pragma once
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/tween/TweenCore.h"

namespace engine {

template <class T>
class PunchTweener : public TweenCore {
public:
    // `vibrato`: swings over the whole duration; `elasticity` in [0, 1]: how far a swing goes back past the
    // rest value (0: never, 1: as far as forward).
    PunchTweener(std::function<T()> getter, std::function<void(T)> setter, T punch, double duration,
                 int vibrato, float elasticity)
        : _get(std::move(getter)),
          _set(std::move(setter)),
          _punch(punch),
          _duration(duration < 0 ? 0 : duration),
          _vibrato(vibrato < 1 ? 1 : vibrato),
          _elasticity(elasticity < 0   ? 0
                      : elasticity > 1 ? 1
                                       : elasticity) {
        ease = Ease::Linear;
    }

    double Duration() const override { return _duration; }
    void Startup() override { _rest = _get(); }

    void Render(double time, bool) override {
        float t = EaseValue(ease, _duration > 0 ? static_cast<float>(time / _duration) : 1.f);
        if (t >= 1.f) {
            _set(_rest);
            return;
        }
        // Half a wave per swing, fading linearly to nothing at the end.
        float wave = std::sin(t * _vibrato * std::numbers::pi_v<float>) * (1 - t);
        if (wave < 0) wave *= _elasticity;
        _set(_rest + _punch * wave);
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _punch;
    T _rest{};
    double _duration;
    int _vibrato;
    float _elasticity;
};

}  // namespace engine
