// tools/soundgen/Synth.h: a tiny additive synthesiser. Tones are summed from band-limited harmonics so
// that sweeps never alias; noise runs through a state-variable filter whose cutoff can glide.
#pragma once
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int SampleRate = 44100;

// SplitMix64: small, fast and the same on every platform, so every run writes the same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t _state;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

enum class Wave { Sine, Triangle, Square, Saw, Organ };
enum class FilterMode { LowPass, BandPass, HighPass };

// The envelope shared by tones and noise: a linear attack, an exponential decay with time constant
// `decay` (0 holds the level) and a linear release over the last `release` seconds.
struct Envelope {
    double attack = 0.004;
    double decay = 0.0;
    double release = 0.01;
};

struct Tone {
    double start = 0.0;
    double length = 0.1;
    double freq = 440.0;
    double freqEnd = 0.0;  // 0 keeps `freq`; otherwise an exponential glide over the tone
    double amp = 1.0;
    Wave wave = Wave::Sine;
    Envelope env;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double brightness = 1.0;    // harmonic n is scaled by brightness^(n-1)
};

struct Noise {
    double start = 0.0;
    double length = 0.1;
    double amp = 1.0;
    Envelope env;
    FilterMode mode = FilterMode::BandPass;
    double cutoff = 2000.0;
    double cutoffEnd = 0.0;  // 0 keeps `cutoff`
    double q = 1.0;
};

class Track {
public:
    Track(double seconds, std::uint64_t seed);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // A struck bell: a few inharmonic partials, the higher ones dying sooner.
    void Bell(double start, double freq, double amp, double decay);
    // A feedback echo over the whole track; `mix` scales the delayed signal.
    void Echo(double delay, double feedback, double mix);
    void LowPass(double cutoff);

    // Removes any DC offset, scales the loudest sample to `peak` and fades the last few milliseconds.
    std::vector<float> Finish(double peak) const;

    Rng& Random() { return _rng; }

private:
    std::vector<double> _buf;
    Rng _rng;
};

}  // namespace soundgen
