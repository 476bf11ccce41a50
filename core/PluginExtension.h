// core/PluginExtension.h: small helpers over counts, numbers and lists.
#pragma once
#include <deque>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "core/RandomSource.h"

class PluginExtension {
public:
    // Runs `action` `count` times; nothing for a count below 1.
    static void Times(int count, const std::function<void()>& action) {
        for (int i = 0; i < count; ++i) action();
    }
    // value + a random number between -range and range.
    static float Delta(float value, float range) {
        return value + RandomSource::Shared().Range(-range, range);
    }
    static float DeltaPercent(float value, float percent) {
        float spread = value * percent;
        if (spread < 0) spread = -spread;
        return value + RandomSource::Shared().Range(-spread, spread);
    }
    // Fisher-Yates from the last element down, with a new generator unless one is given.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        auto random = RandomSource::NewGenerator();
        Shuffle(list, *random);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list, RandomSource& random) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = random.Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
    }
    template <class T, class C>
    static void Shuffle(std::queue<T, C>& queue) {
        auto random = RandomSource::NewGenerator();
        Shuffle(queue, *random);
    }
    template <class T, class C>
    static void Shuffle(std::queue<T, C>& queue, RandomSource& random) {
        std::vector<T> items;
        items.reserve(queue.size());
        while (!queue.empty()) {
            items.push_back(std::move(queue.front()));
            queue.pop();
        }
        Shuffle(items, random);
        for (auto& item : items) queue.push(std::move(item));
    }

    PluginExtension() = delete;
};
