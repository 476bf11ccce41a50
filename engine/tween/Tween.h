// engine/tween/Tween.h: a weak handle to a tween or sequence, to configure it and to control it later.
#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(core) {}

    // Set-up; each returns the handle for chaining. Settings made after the tween started take effect where
    // they can (callbacks, pause) and are ignored where they cannot (delay of a running tween).
    Tween& SetId(std::string id);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    // `loops`: -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens ignore the clock's time scale.
    Tween& SetUnscaledTime(bool unscaled = true);
    // A tween that is not auto-killed stays after it completes, to be restarted.
    Tween& SetAutoKill(bool autoKill);
    // The end value is added to the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // The target jumps to the end value now and the tween runs back to where it was.
    Tween& From();
    // Kill and query by target; a target with a life token (objects, components) also ends the tween when
    // it is destroyed.
    Tween& SetTarget(const void* target);
    template <class T>
    requires requires(const T* t) { t->LifeOf(); }
    Tween& SetTarget(const T* target) {
        if (auto* c = Core()) c->life = target->LifeOf(), c->watchesLife = true;
        return SetTarget(static_cast<const void*>(target));
    }
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Control.
    void Play();
    void Pause();
    // From the beginning, playing; values go back to their start at once.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind();
    void Complete(bool withCallbacks = true);
    void Kill(bool complete = false);

    // Queries.
    bool IsActive() const;  // not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    double Duration(bool includeLoops = true) const;
    double Elapsed() const;  // seconds into the loops, delay excluded
    const std::string& Id() const;

    TweenCore* Core() const { return _core.lock().get(); }
    std::shared_ptr<TweenCore> Shared() const { return _core.lock(); }
    explicit operator bool() const { return IsActive(); }

private:
    std::weak_ptr<TweenCore> _core;
};

}  // namespace engine
