// engine/particles/ParticleSystem.h: emits and simulates particles on the clock; the renderer draws them.
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/gfx/Material.h"

namespace engine {

// A constant (min == max) or a value drawn between two bounds for each particle.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// A multiplier over a particle's life (0 born, 1 dead), linear between keys.
struct LifeCurve {
    std::vector<std::pair<float, float>> keys;  // (life fraction, value); empty: 1 throughout
    float Evaluate(float t) const;
};

// Colour over a particle's life, linear between keys.
struct LifeGradient {
    std::vector<std::pair<float, Color>> keys;  // empty: white throughout
    Color Evaluate(float t) const;
};

struct Particle {
    Vector3 position;  // local to the system, or world, by simulation space
    Vector3 velocity;  // per second
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    float size = 1;
    Color startColor;
    Color color;
    float rotation = 0;  // degrees
    std::uint32_t randomSeed = 0;
    // 0 when born, 1 when it dies.
    float Age() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
};

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class SheetAnimation { WholeSheet, SingleRow };

    struct Burst {
        float time = 0;
        int count = 0;
    };

    // Main settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    Color startColor = Color::White();
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    Vector3 gravity{0, 0, 0};  // acceleration, units per second squared
    std::uint32_t seed = 1;

    // Emission: a steady rate plus bursts at times into each cycle.
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // Shape: particles leave from a circle of `shapeRadius` around the system, within `shapeAngle` degrees
    // either side of straight up.
    float shapeRadius = 0;
    float shapeAngle = 25;

    LifeCurve sizeOverLifetime;
    LifeGradient colorOverLifetime;

    // Texture sheet: the particle's sprite steps through tilesX × tilesY frames over its life.
    bool textureSheetEnabled = false;
    int tilesX = 1, tilesY = 1;
    SheetAnimation sheetAnimation = SheetAnimation::WholeSheet;
    int sheetRowIndex = 0;
    float sheetCycleCount = 1;

    // Renderer.
    int sortingOrder = 0;
    bool showInsideMaskOnly = false;
    // The renderer's material; none draws the particles with the plain particle drawing.
    std::shared_ptr<Material> material;
    // A material of this shader draws nothing, for systems that a UI graphic draws instead.
    static constexpr const char* HiddenShader = "UI/Particles/Hidden";
    // False when the material's shader is the hidden one.
    bool DrawsItself() const;

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now (within the particle limit).
    void Emit(int count);
    // Advances by `seconds`; the component does this itself every frame while playing or alive.
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && (loop || _time < duration); }
    // Playing and still emitting, or particles remain.
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    // Seconds into the current cycle.
    float Time() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }
    std::size_t ParticleCount() const { return _particles.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    float Draw(MinMax range);
    void EmitOne();

    std::vector<Particle> _particles;
    std::mt19937 _rng{1};
    bool _playing = false;
    float _time = 0;
    float _emitDebt = 0;
    std::size_t _nextBurst = 0;
};

}  // namespace engine
