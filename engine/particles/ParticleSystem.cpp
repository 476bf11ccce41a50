/*
 * Advances particles in time steps: Update feeds the frame's delta to Simulate, which ages, moves
 * and removes the living, then emits new ones from the steady rate and the bursts. Timed emission
 * needs Play first, since it sorts the bursts, seeds the generator and rewinds the cycle time,
 * emission debt and burst cursor that Simulate carries between steps. New particles take their
 * random values from one generator, so the order of the draws shapes the result.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/gfx/Shader.h"

namespace engine {

namespace {
template <class V, class Mix>
V Keyed(const std::vector<std::pair<float, V>>& keys, float t, V fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Keys must be in ascending order. With (0, 0) and (0.5, 1), t = 0.25 gives f = 0.5 and a
    // value of 0.5.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            auto& a = keys[i - 1];
            auto& b = keys[i];
            float f = b.first > a.first ? (t - a.first) / (b.first - a.first) : 1;
            return mix(a.second, b.second, f);
        }
    return keys.back().second;
}
}  // namespace

float LifeCurve::Evaluate(float t) const {
    return Keyed(keys, t, 1.f, [](float a, float b, float f) { return a + (b - a) * f; });
}

Color LifeGradient::Evaluate(float t) const {
    return Keyed(keys, t, Color::White(), [](Color a, Color b, float f) {
        return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                     a.a + (b.a - a.a) * f};
    });
}

// A missing material or shader counts as drawing itself.
bool ParticleSystem::DrawsItself() const {
    return !(material && material->GetShader() && material->GetShader()->Name() == HiddenShader);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // A call while emitting changes nothing; a stopped or finished system rewinds but keeps its
    // live particles.
    if (IsEmitting()) return;
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    _rng.seed(seed);
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

float ParticleSystem::Draw(MinMax r) {
    // A constant uses up no random number, so turning it into a range shifts the draws that
    // follow.
    if (r.min == r.max) return r.min;
    return std::uniform_real_distribution<float>(std::min(r.min, r.max), std::max(r.min, r.max))(_rng);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    constexpr float deg = std::numbers::pi_v<float> / 180;
    float spread = std::uniform_real_distribution<float>(-shapeAngle, shapeAngle)(_rng) * deg;
    float around = std::uniform_real_distribution<float>(0, 2 * std::numbers::pi_v<float>)(_rng);
    // The square root spreads origins evenly over the disc: a draw of 0.25 gives half the radius,
    // and that inner circle holds a quarter of the area.
    float radius = shapeRadius * std::sqrt(std::uniform_real_distribution<float>(0, 1)(_rng));
    Vector3 origin{radius * std::cos(around), radius * std::sin(around), 0};
    Vector3 direction{-std::sin(spread), std::cos(spread), 0};
    if (simulationSpace == SimulationSpace::World && GetObject()) {
        Vector2 w = Transform().TransformPoint(origin.XY());
        origin = {w.x, w.y, 0};
    }
    p.position = origin;
    p.velocity = direction * Draw(startSpeed);
    // A lifetime of 0 makes Age return 1, and the next step removes the particle.
    p.startLifetime = p.remainingLifetime = std::max(Draw(startLifetime), 0.f);
    p.startSize = p.size = Draw(startSize);
    p.startColor = p.color = startColor;
    p.rotation = Draw(startRotation);
    p.randomSeed = _rng();
    _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living first, so that particles born this step start fresh.
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float age = p.Age();
        // Scaling from the start size keeps the curve from compounding. Age can pass 1 on the last
        // step, where the curves hold their final key.
        p.size = p.startSize * sizeOverLifetime.Evaluate(age);
        Color c = colorOverLifetime.Evaluate(age);
        p.color = {p.startColor.r * c.r, p.startColor.g * c.g, p.startColor.b * c.b, p.startColor.a * c.a};
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!_playing) return;
    float remaining = dt;
    while (remaining > 0 && IsEmitting()) {
        // Emission within the current cycle, then wrap into the next one when looping.
        float cycleLeft = duration > 0 ? duration - _time : remaining;
        // A step ends at the cycle's end: with duration 1, time 0.9 and dt 0.3, it runs 0.1,
        // wraps, then runs 0.2.
        float step = std::min(remaining, std::max(cycleLeft, 0.f));
        float from = _time;
        _time += step;
        _emitDebt += rateOverTime * step;
        // The fraction is carried over: a rate of 10 over 0.25 s owes 2.5, so 2 leave now and 0.5
        // waits.
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= n;
        Emit(n);
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= _time) {
            if (bursts[_nextBurst].time >= from) Emit(bursts[_nextBurst].count);
            ++_nextBurst;
        }
        remaining -= step;
        if (_time >= duration) {
            if (!loop) break;
            _time = 0;
            _nextBurst = 0;
        }
        if (step <= 0 && !loop) break;
        if (duration <= 0) break;
    }
    // A one-shot system stays playing until its last particle is gone.
    if (!loop && _time >= duration && _particles.empty()) _playing = false;
}

void ParticleSystem::Update() {
    if (!_playing && _particles.empty()) return;
    const Clock& c = World::Current().Time();
    Simulate(static_cast<float>(useUnscaledTime ? c.unscaledDeltaTime : c.deltaTime));
}

}  // namespace engine
