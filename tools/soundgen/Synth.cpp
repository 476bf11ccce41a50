// tools/soundgen/Synth.cpp
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Kept below half the sample rate, 22050 Hz, above which a partial would fold back as a false
// lower pitch.
constexpr double HarmonicLimit = 18000.0;

// The three stages multiply, so they may overlap in a short sound. With attack 0.002, decay 0.11,
// release 0.03 and length 0.3, the level at 0.28 s is about 0.08 from the decay times 0.67 from
// the release, or 0.053.
double EnvelopeAt(const Envelope& env, double t, double length) {
    double level = env.attack > 0.0 && t < env.attack ? t / env.attack : 1.0;
    if (env.decay > 0.0 && t > env.attack) level *= std::exp(-(t - env.attack) / env.decay);
    const double left = length - t;
    if (env.release > 0.0 && left < env.release) level *= std::max(0.0, left / env.release);
    return level;
}

// Amplitude of harmonic n (1-based) for a wave shape; 0 leaves the harmonic out.
double HarmonicAmp(Wave wave, int n) {
    switch (wave) {
        case Wave::Sine:
            return n == 1 ? 1.0 : 0.0;
        case Wave::Triangle:
            if (n % 2 == 0) return 0.0;
            // The signs alternate over the odd harmonics: 1, -1/9, 1/25.
            return ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (n * n);
        case Wave::Square:
            return n % 2 == 1 ? 1.0 / n : 0.0;
        case Wave::Saw:
            return 1.0 / n;
        case Wave::Organ: {
            static constexpr double amps[] = {1.0, 0.5, 0.3, 0.15, 0.08};
            return n <= 5 ? amps[n - 1] : 0.0;
        }
    }
    return 0.0;
}

std::size_t ToSample(double seconds) {
    // Rounds down, so 0.006 s gives 264 samples. Negative times become 0, because converting a
    // negative double to an unsigned type is undefined.
    return static_cast<std::size_t>(std::max(0.0, seconds) * SampleRate);
}

}  // namespace

std::uint64_t Rng::Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1.0 is
    // never reached.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

double Midi(double note) {
    // Twelve notes double the frequency, so 81 gives 880 Hz. Fractions are valid and several
    // recipes use them.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The buffer's length is fixed here; whatever a later call would place beyond it is dropped.
Track::Track(double seconds, std::uint64_t seed) : _buf(ToSample(seconds), 0.0), _rng(seed) {}

void Track::Add(const Tone& tone) {
    const std::size_t first = ToSample(tone.start);
    const std::size_t count = ToSample(tone.length);
    const double freqEnd = tone.freqEnd > 0.0 ? tone.freqEnd : tone.freq;
    // The highest pitch the tone can reach, counting both ends of the glide and the peak of the
    // vibrato. The harmonic count is fixed from it for the whole tone: a steady 1046.5 Hz gets 17
    // harmonics. The fundamental is always kept.
    const double topFreq = std::max(tone.freq, freqEnd) * std::pow(2.0, tone.vibratoDepth / 12.0);
    const int harmonics = std::clamp(static_cast<int>(HarmonicLimit / topFreq), 1, 40);
    std::vector<double> amps(harmonics + 1, 0.0);
    for (int n = 1; n <= harmonics; ++n)
        amps[n] = HarmonicAmp(tone.wave, n) * std::pow(tone.brightness, n - 1);

    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < _buf.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double freq = tone.freq * std::pow(freqEnd / tone.freq, t / tone.length);
        if (tone.vibratoDepth > 0.0) {
            freq *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(TwoPi * tone.vibratoRate * t));
        }
        // Phase is summed step by step rather than computed as frequency times time, which would
        // jump whenever the pitch moves.
        phase += TwoPi * freq / SampleRate;
        // Removes whole turns only. Since n is an integer, n * phase also shifts by whole turns
        // and the sine is unchanged.
        if (phase > TwoPi * 1024.0) phase -= TwoPi * 1024.0;
        double v = 0.0;
        for (int n = 1; n <= harmonics; ++n) {
            if (amps[n] != 0.0) v += amps[n] * std::sin(n * phase);
        }
        _buf[first + i] += tone.amp * EnvelopeAt(tone.env, t, tone.length) * v;
    }
}

void Track::Add(const Noise& noise) {
    const std::size_t first = ToSample(noise.start);
    const std::size_t count = ToSample(noise.length);
    const double cutoffEnd = noise.cutoffEnd > 0.0 ? noise.cutoffEnd : noise.cutoff;
    // Damping: a larger q gives a smaller k and a sharper peak at the cutoff.
    const double k = 1.0 / noise.q;
    double ic1 = 0.0;
    double ic2 = 0.0;
    for (std::size_t i = 0; i < count && first + i < _buf.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double cutoff = noise.cutoff * std::pow(cutoffEnd / noise.cutoff, t / noise.length);
        // Topology-preserving state-variable filter: stays stable while the cutoff moves.
        const double g = std::tan(std::numbers::pi * std::min(cutoff, 0.45 * SampleRate) / SampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        // One draw per sample, so adding noise moves the generator on for everything that follows
        // in the track.
        const double v0 = _rng.Range(-1.0, 1.0);
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 are the filter's memory, carried to the next sample. v1 is the band-pass
        // output and v2 the low-pass.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double out = v2;
        if (noise.mode == FilterMode::BandPass) out = v1;
        if (noise.mode == FilterMode::HighPass) out = v0 - k * v1 - v2;
        _buf[first + i] += noise.amp * EnvelopeAt(noise.env, t, noise.length) * out;
    }
}

void Track::Bell(double start, double freq, double amp, double decay) {
    static constexpr double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static constexpr double amps[] = {1.0, 0.55, 0.4, 0.22, 0.12};
    static constexpr double decays[] = {1.0, 0.7, 0.5, 0.35, 0.25};
    for (int p = 0; p < 5; ++p) {
        // Ratios ascend, so every later partial is too high as well. At 3520 Hz the fifth would be
        // 19008 Hz and is left out.
        if (freq * ratios[p] > HarmonicLimit) break;
        Tone partial;
        partial.start = start;
        // After six time constants the level is about 0.25 percent, so the partial ends unnoticed.
        partial.length = decay * decays[p] * 6.0;
        partial.freq = freq * ratios[p];
        partial.amp = amp * amps[p];
        partial.env = {0.002, decay * decays[p], 0.02};
        Add(partial);
    }
}

void Track::Echo(double delay, double feedback, double mix) {
    // At least one sample, or wet[i - d] would read the value being computed.
    const std::size_t d = std::max<std::size_t>(1, ToSample(delay));
    std::vector<double> wet(_buf.size(), 0.0);
    // Repeats fall at d, 2d, 3d and so on, each scaled by feedback again. A mix of 0.3 and
    // feedback of 0.25 give 0.3, 0.075, 0.019. Feedback must stay below 1 for them to die out.
    for (std::size_t i = d; i < _buf.size(); ++i) wet[i] = _buf[i - d] + feedback * wet[i - d];
    for (std::size_t i = 0; i < _buf.size(); ++i) _buf[i] += mix * wet[i];
}

void Track::LowPass(double cutoff) {
    // The share of the gap to the input closed per sample: about 0.31 for 2600 Hz.
    const double a = 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
    double y = 0.0;
    for (double& s : _buf) {
        y += a * (s - y);
        s = y;
    }
}

std::vector<float> Track::Finish(double peak) const {
    std::vector<double> out(_buf.size());
    // One-pole high-pass at about 20 Hz keeps the waveform centred.
    const double r = 1.0 - TwoPi * 20.0 / SampleRate;
    double prevIn = 0.0;
    double prevOut = 0.0;
    for (std::size_t i = 0; i < _buf.size(); ++i) {
        prevOut = _buf[i] - prevIn + r * prevOut;
        prevIn = _buf[i];
        out[i] = prevOut;
    }
    const std::size_t fade = std::min(out.size(), ToSample(0.006));
    // Runs backwards from the last sample, which becomes exactly 0. It precedes the peak search so
    // that the faded signal is what gets scaled.
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / fade;

    double loudest = 0.0;
    for (double s : out) loudest = std::max(loudest, std::abs(s));
    // A silent track stays silent instead of dividing by zero.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> result(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) result[i] = static_cast<float>(out[i] * scale);
    return result;
}

}  // namespace soundgen
