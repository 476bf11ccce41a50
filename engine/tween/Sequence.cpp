/*
 * Forwards each building call to the core behind the handle and returns the handle for chaining;
 * the core is held weakly, so a call on an empty handle or after the core is gone does nothing,
 * and the core's true or false is not passed on.
 */
#include "engine/tween/Sequence.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Append(tween.Shared());
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Join(tween.Shared());
    return *this;
}
Sequence& Sequence::Insert(double at, const Tween& tween) {
    if (auto* s = Seq()) s->Insert(at, tween.Shared());
    return *this;
}
Sequence& Sequence::AppendInterval(double seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq()) s->AppendCallback(std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    if (auto* s = Seq()) s->InsertCallback(at, std::move(callback));
    return *this;
}

}  // namespace engine
