/*
 * Moves a tween along one position that spans all its loops and fires the hooks on the way.
 * Advance uses up the delay and hands the rest of the frame to Goto, which Complete also uses to
 * jump ahead. A hook may kill the tween, so alive is checked again before any further work.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

namespace engine {

void TweenCore::Advance(double seconds) {
    if (!alive || !playing || completed) return;
    if (delayElapsed < delay) {
        delayElapsed += seconds;
        if (delayElapsed < delay - TweenTimeEpsilon) return;
        // Time past the delay is not lost: with a delay of 0.5, 0.4 elapsed and a step of 0.2, 0.1
        // s goes to the timeline.
        seconds = delayElapsed > delay ? delayElapsed - delay : 0;
        delayElapsed = delay;
    }
    Goto(position + seconds, true);
}

int TweenCore::LoopOf(double at) const {
    double d = Duration();
    if (d <= 0) return 0;
    return static_cast<int>(std::floor((at + TweenTimeEpsilon) / d));
}

void TweenCore::RenderLoop(int loop, double time, bool callbacks) {
    bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(backward ? Duration() - time : time, callbacks);
}

void TweenCore::Goto(double to, bool callbacks) {
    if (!alive) return;
    double full = FullDuration();
    if (to >= full - TweenTimeEpsilon) to = full;
    if (to < 0) to = 0;
    if (!started) {
        started = true;
        Startup();
    }
    if (!startFired) {
        startFired = true;
        if (callbacks && onStart) onStart();
        if (!alive) return;
    }
    double d = Duration();
    bool ends = loops >= 0 && to >= full;
    if (d <= 0) {
        position = to;
        Render(0, callbacks);
    } else {
        int from = LoopOf(position);
        // At the very end LoopOf would give one loop too many: 3 loops of 1 s end at 3, which is
        // loop 3, while the last one is loop 2.
        int target = ends ? loops - 1 : LoopOf(to);
        if (target < from) from = target;  // moving back: render the target loop directly
        for (int loop = from; loop < target; ++loop) {
            RenderLoop(loop, d, callbacks);
            if (!alive) return;
            if (callbacks && onStepComplete) onStepComplete();
            if (!alive) return;
            if (loopType == LoopType::Restart) RenderStart();
        }
        position = to;
        RenderLoop(target, ends ? d : to - target * d, callbacks);
    }
    if (!alive) return;
    if (callbacks && onUpdate) onUpdate();
    if (!alive || !ends || completed) return;
    // Set before the hooks, so that an onComplete that restarts the tween can clear it again.
    completed = true;
    if (callbacks && onStepComplete) onStepComplete();
    if (!alive) return;
    if (callbacks && onComplete) onComplete();
}

void TweenCore::Complete(bool callbacks) {
    if (!alive || completed) return;
    delayElapsed = delay;
    if (loops >= 0) {
        Goto(FullDuration(), callbacks);
        return;
    }
    double d = Duration();
    // Goes to the next loop boundary, so 2.3 with 1 s loops moves to 3. Goto never completes an
    // endless tween, so that is done below.
    Goto(d > 0 ? (LoopOf(position) + 1) * d : 0, callbacks);
    if (!alive || completed) return;
    completed = true;
    if (callbacks && onComplete) onComplete();
}

void TweenCore::Reset(bool includeDelay) {
    if (started) RenderStart();
    position = 0;
    completed = false;
    startFired = false;
    delayElapsed = includeDelay ? 0 : delay;
}

void TweenCore::Kill() {
    if (!alive) return;
    alive = false;
    if (onKill) {
        // Moved out first, so the hook stays valid while it runs even if it sets a new onKill.
        auto hook = std::move(onKill);
        onKill = nullptr;
        hook();
    }
}

}  // namespace engine
