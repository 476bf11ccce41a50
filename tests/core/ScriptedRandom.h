// A random source that answers from a script and records the ranges it was asked for.
#pragma once
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/RandomSource.h"

// Replaces chance with fixed lists of whole numbers and floats, so that code drawing from a
// RandomSource becomes repeatable. Each draw records the requested range, then takes the next
// scripted value; an exhausted list throws, so an unexpected extra draw cannot pass unnoticed.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> ints, std::deque<float> floats = {})
        : _ints(std::move(ints)), _floats(std::move(floats)) {}
    int Range(int minInclusive, int maxExclusive) override {
        asked.emplace_back(minInclusive, maxExclusive);
        if (_ints.empty()) throw std::logic_error("script ran out of whole numbers");
        int v = _ints.front();
        _ints.pop_front();
        // The upper bound counts only when the range is not empty: Range(3, 3) accepts a scripted
        // 3, while Range(0, 3) rejects it.
        if (v < minInclusive || (v >= maxExclusive && maxExclusive > minInclusive))
            throw std::logic_error("scripted number outside the asked range");
        return v;
    }
    float Range(float minInclusive, float maxInclusive) override {
        askedFloat.emplace_back(minInclusive, maxInclusive);
        if (_floats.empty()) throw std::logic_error("script ran out of numbers");
        // Handed out without a range check, unlike the whole numbers; tests can compare askedFloat
        // themselves.
        float v = _floats.front();
        _floats.pop_front();
        return v;
    }
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<float, float>> askedFloat;

private:
    std::deque<int> _ints;
    std::deque<float> _floats;
};
