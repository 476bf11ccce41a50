// tools/picturegen/Random.h: SplitMix64, so that every run places every shape at the same spot.
#pragma once
#include <cstdint>
#include <vector>

namespace picturegen {

// Holds one 64-bit state that every draw advances, so results depend on the seed and on the exact
// order of calls.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The top 53 bits scaled by 2^-53 give a value from 0 up to, but not including, 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Both ends are included: Int(0, 1) gives 0 or 1. hi must not be below lo.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform() < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Next() % items.size()];
    }

private:
    std::uint64_t _state;
};

}  // namespace picturegen
