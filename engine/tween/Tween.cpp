/*
 * Passes each call on a handle to the tween core behind its weak pointer. Once that core is gone,
 * setters and controls do nothing and queries answer false, 0 or an empty id. Delay, loops,
 * relative and from settings are taken only until the tween starts, so still during its delay.
 * Controls skip dead tweens and nested ones, since a sequence drives its own children.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

namespace {
// Id returns a reference, so a handle without a core needs a string that outlives the call.
const std::string NoId;
}

Tween& Tween::SetId(std::string id) {
    if (auto* c = Core()) c->id = std::move(id);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Core()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(double seconds) {
    if (auto* c = Core(); c && !c->started) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core(); c && !c->started && !c->parent) {
        // Any negative count becomes -1, so -5 is endless too, and 0 becomes one loop.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* c = Core()) c->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* c = Core()) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Core(); c && !c->started) c->SetRelative(relative);
    return *this;
}
Tween& Tween::From() {
    if (auto* c = Core(); c && !c->started) c->MakeFrom();
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (auto* c = Core()) c->target = target;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* c = Core()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = Core()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* c = Core()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* c = Core()) c->onKill = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (auto* c = Core(); c && c->alive && !c->parent) c->playing = true;
}
void Tween::Pause() {
    if (auto* c = Core(); c && c->alive && !c->parent) c->playing = false;
}
void Tween::Restart(bool includeDelay) {
    auto c = Shared();
    if (!c || !c->alive || c->parent) return;
    c->Reset(includeDelay);
    c->playing = true;
}
void Tween::Rewind() {
    auto c = Shared();
    if (!c || !c->alive || c->parent) return;
    c->Reset(true);
    c->playing = false;
}
void Tween::Complete(bool withCallbacks) {
    auto c = Shared();
    if (!c || !c->alive || c->parent) return;
    c->Complete(withCallbacks);
    // The manager's update skips completed tweens, so one finished by hand is auto-killed here.
    // The flags are read after Complete because a callback may have killed or restarted the tween.
    if (c->alive && c->completed && c->autoKill) c->Kill();
}
void Tween::Kill(bool complete) {
    auto c = Shared();
    if (!c || !c->alive || c->parent) return;
    // Completion comes first, as a dead core ignores Complete; onKill therefore runs after
    // onComplete.
    if (complete) c->Complete(true);
    c->Kill();
}

bool Tween::IsActive() const {
    auto* c = Core();
    return c && c->alive;
}
bool Tween::IsPlaying() const {
    auto* c = Core();
    // The playing flag stays set after the end, hence the check of completed. A tween waiting out
    // its delay counts as playing.
    return c && c->alive && c->playing && !c->completed;
}
bool Tween::IsComplete() const {
    auto* c = Core();
    // Not tied to alive: a killed tween that had completed still answers true while its core
    // exists.
    return c && c->completed;
}
double Tween::Duration(bool includeLoops) const {
    auto* c = Core();
    return !c ? 0 : includeLoops ? c->FullDuration() : c->Duration();
}
double Tween::Elapsed() const {
    auto* c = Core();
    return c ? c->position : 0;
}
const std::string& Tween::Id() const {
    auto* c = Core();
    return c ? c->id : NoId;
}

}  // namespace engine
