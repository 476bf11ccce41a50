// core/RandomSource.h: where the helpers draw random numbers. The shared source stands for the engine's
// random numbers; NewGenerator() makes a fresh generator as the helpers that want one do. Both can be
// replaced, so tests draw fixed sequences.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from minInclusive up to maxExclusive (minInclusive when the range is empty).
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A number from min to max, both included.
    virtual float Range(float minInclusive, float maxInclusive) = 0;

    // The shared source (the engine's random numbers).
    static RandomSource& Shared();
    static void SetShared(std::shared_ptr<RandomSource> source);
    // A new generator. By default seeded from the clock mixed with a per-process counter and the system's
    // entropy, so generators made in the same clock tick never repeat one another.
    static std::unique_ptr<RandomSource> NewGenerator();
    using Factory = std::function<std::unique_ptr<RandomSource>()>;
    static void SetGeneratorFactory(Factory factory);
    // Back to the default shared source and factory.
    static void ResetForTests();
};

class Mt19937Random : public RandomSource {
public:
    explicit Mt19937Random(std::uint64_t seed);
    explicit Mt19937Random(std::seed_seq& seed);
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;

private:
    std::mt19937_64 _engine;
};
