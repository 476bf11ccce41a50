#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    World& world = World::Current();
    if (manager._world != &world || manager._hookAlive.expired()) manager.Bind(world);
    return manager;
}

void TweenManager::Bind(World& world) {
    // The hook's captured token dies with the world's hook list, so a later world at the same address is
    // still seen as new.
    _tweens.clear();
    auto token = std::make_shared<int>(0);
    _hookAlive = token;
    _world = &world;
    world.AddHook(Phase::Tweens, [this, token, &world] {
        const Clock& c = world.Time();
        Update(c.deltaTime, c.unscaledDeltaTime);
    });
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->serial = _nextSerial++;
    _tweens.push_back(std::move(tween));
}

void TweenManager::DropTarget(TweenCore& tween) {
    if (!safeMode)
        Logger::Warn("Tween: the target of tween " +
                     (tween.id.empty() ? std::to_string(tween.serial) : tween.id) +
                     " was destroyed; the tween is killed");
    tween.Kill();
}

void TweenManager::Update(double scaled, double unscaled) {
    // Tweens made by callbacks during this update first run next frame.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = _tweens[i].get();
        if (!t->alive || t->parent || !t->playing || t->completed) continue;
        if (t->TargetGone()) {
            DropTarget(*t);
            continue;
        }
        t->Advance(t->unscaled ? unscaled : scaled);
        if (t->alive && t->completed && t->autoKill) t->Kill();
    }
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->alive || t->parent; });
}

void TweenManager::ForEach(const std::function<bool(const std::shared_ptr<TweenCore>&)>& fn) {
    // A copy: `fn` may kill, complete or create tweens.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count && i < _tweens.size(); ++i) {
        auto t = _tweens[i];
        if (!t->alive || t->parent) continue;
        if (!fn(t)) return;
    }
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->alive && !t->parent; }));
}

}  // namespace engine
