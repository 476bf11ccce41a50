/*
 * Supplies random numbers from a replaceable shared source or from fresh generators, both
 * defaulting to a 64-bit Mersenne Twister. Shared creates its source on first use and keeps it;
 * NewGenerator asks the installed factory, or seeds a new generator itself when none is set. One
 * mutex guards both settings.
 */
#include "core/RandomSource.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>

namespace {

std::unique_ptr<RandomSource> ClockSeeded() {
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t processSalt = std::random_device{}();
    auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
    // A seed sequence takes 32-bit words, so each 64-bit value goes in as two halves; otherwise
    // its upper bits would be lost.
    std::seed_seq seq{static_cast<std::uint32_t>(ticks),       static_cast<std::uint32_t>(ticks >> 32),
                      static_cast<std::uint32_t>(n),           static_cast<std::uint32_t>(n >> 32),
                      static_cast<std::uint32_t>(processSalt), static_cast<std::uint32_t>(processSalt >> 32)};
    return std::make_unique<Mt19937Random>(seq);
}

struct RandomState {
    std::mutex mutex;
    std::shared_ptr<RandomSource> shared;
    RandomSource::Factory factory;
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

Mt19937Random::Mt19937Random(std::uint64_t seed) : _engine(seed) {}
Mt19937Random::Mt19937Random(std::seed_seq& seed) : _engine(seed) {}

int Mt19937Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes its upper end, hence the minus one: Range(0, 4) gives 0 to 3.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
}

float Mt19937Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution leaves out the upper bound; take the next float above it.
    float value = std::uniform_real_distribution<float>(
        minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.0f))(_engine);
    // Rounding can yield the widened bound itself, which must not get out.
    return value > maxInclusive ? maxInclusive : value;
}

RandomSource& RandomSource::Shared() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.shared) s.shared = ClockSeeded();
    return *s.shared;
}

// Passing null makes the next Shared call build the default again. A reference taken earlier does
// not keep the old source alive.
void RandomSource::SetShared(std::shared_ptr<RandomSource> source) {
    std::lock_guard lock(State().mutex);
    State().shared = std::move(source);
}

std::unique_ptr<RandomSource> RandomSource::NewGenerator() {
    Factory factory;
    {
        std::lock_guard lock(State().mutex);
        // Copied so that the factory runs outside the lock and may call back into this class
        // without deadlock.
        factory = State().factory;
    }
    return factory ? factory() : ClockSeeded();
}

void RandomSource::SetGeneratorFactory(Factory factory) {
    std::lock_guard lock(State().mutex);
    State().factory = std::move(factory);
}

void RandomSource::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().shared.reset();
    State().factory = nullptr;
}
