// engine/tween/TweenManager.h: owns the running tweens of the current world and advances them in its tween
// phase.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class World;

class TweenManager {
public:
    // The manager of World::Current(). A fresh world gets a fresh manager: tweens of the old one are dropped.
    static TweenManager& Get();

    void Add(std::shared_ptr<TweenCore> tween);
    // One frame: `scaled` and `unscaled` seconds. Called from the world's tween phase.
    void Update(double scaled, double unscaled);

    // Visits every live top-level tween; stops early when `fn` returns false.
    void ForEach(const std::function<bool(const std::shared_ptr<TweenCore>&)>& fn);
    std::size_t ActiveCount() const;

    bool safeMode = false;

private:
    void Bind(World& world);
    void DropTarget(TweenCore& tween);

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    World* _world = nullptr;
    std::weak_ptr<int> _hookAlive;  // expires when the world that runs our hook is gone
    std::uint64_t _nextSerial = 1;
};

}  // namespace engine
