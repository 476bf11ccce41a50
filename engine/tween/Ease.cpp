/*
 * Maps a time fraction to an eased fraction, keeping no state between calls. EaseValue settles
 * both ends itself and passes what lies between to Curve, which evaluates one formula per
 * enumerator. The three bounce cases share OutBounce.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
// One more than BackC1, so that InBack ends at BackC3 - BackC1 = 1.
constexpr float BackC3 = BackC1 + 1;
constexpr float ElasticC4 = 2 * Pi / 3;
constexpr float ElasticC5 = 2 * Pi / 4.5f;

// Four parabolas of equal steepness. n is d squared, so the first reaches 1 at t = 1/d; each later
// one is shifted to its own low point and climbs back to 1 at its edges. For t = 0.5 the second
// applies: 7.5625 * 0.04545² + 0.75, about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.f) : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        // The circular roots need t within [0, 1]; beyond it they would yield NaN.
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InElastic:
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * ElasticC4);
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * ElasticC4) + 1;
        // The offset 11.125 puts the sine at -1 when t = 0.5, so both branches give 0.5 there.
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ElasticC5)) / 2
                            : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ElasticC5) / 2 + 1;
        case Ease::InBack:
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack:
            return 1 + BackC3 * std::pow(t - 1, 3.f) + BackC1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((BackC2 + 1) * 2 * t - BackC2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((BackC2 + 1) * (t * 2 - 2) + BackC2) + 2) / 2;
        // OutBounce reversed in both time and value.
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}
}  // namespace

// Time beyond the range is clamped, but the result is not: back and elastic curves leave [0, 1] on
// the way.
float EaseValue(Ease ease, float t) {
    // The ends are pinned: the expo and elastic formulas only approach them.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

}  // namespace engine
