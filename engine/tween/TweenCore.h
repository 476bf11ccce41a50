// engine/tween/TweenCore.h: the timeline shared by every tween and sequence: delay, loops, callbacks, state.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// Frame times summed in doubles drift by a few ulps: 30 frames of 1/60 s must still reach 0.5 s.
inline constexpr double TweenTimeEpsilon = 1e-6;

class SequenceCore;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Seconds of one loop, delay excluded.
    virtual double Duration() const = 0;
    // Seconds of all loops; infinity for endless loops.
    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : Duration() * loops;
    }
    // Delay plus all loops: the span a nested tween takes in its sequence.
    double Span() const { return delay + FullDuration(); }

    // The tween's target was destroyed (only for tweens that watch one).
    bool TargetGone() const { return watchesLife && life.expired(); }

    // Frame step: consumes the delay, then moves the timeline on by `seconds`.
    void Advance(double seconds);
    // Moves to `position` seconds (all loops, delay excluded), rendering every loop boundary crossed on the
    // way.
    void Goto(double position, bool callbacks);
    // Jumps to the end. Endless loops end at the end of the loop they are in.
    void Complete(bool callbacks);
    // Puts values back at their start and clears the progress; `includeDelay` makes the delay run again.
    void Reset(bool includeDelay);
    // Marks the tween dead; fires the kill hook once.
    void Kill();

    // Called once before the first render: tweeners read their start values here.
    virtual void Startup() {}
    // Sets the values for `time` seconds into one loop, played forward.
    virtual void Render(double time, bool callbacks) = 0;
    // Puts values back at time 0 without callbacks.
    virtual void RenderStart() { Render(0, false); }
    // The tween runs toward its end value from the value it has now, changed at once to `end` ("from"
    // tweens).
    virtual void MakeFrom() {}
    virtual void SetRelative(bool) {}

    std::uint64_t serial = 0;
    std::string id;
    const void* target = nullptr;
    std::weak_ptr<LifeToken> life;
    bool watchesLife = false;

    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    SequenceCore* parent = nullptr;  // set when nested: the sequence drives it

    bool alive = true;
    bool playing = true;
    bool started = false;     // Startup ran
    bool startFired = false;  // onStart ran for this play-through
    bool completed = false;
    double delayElapsed = 0;
    double position = 0;

private:
    void RenderLoop(int loop, double time, bool callbacks);
    int LoopOf(double at) const;
};

}  // namespace engine
