/*
 * Creates tweens, hands them to the manager and controls the live ones by id or target. Tween
 * factories build a tweener around a getter and a setter and register it through Start; the
 * RectTransform shortcuts then pass through OnTransform, which sets the target and ties the tween
 * to the object's life. Bulk controls go through Each, which collects matching handles before
 * acting on them, while the queries stop at the first match.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Object.h"

namespace engine {

Tween Tweens::Start(std::shared_ptr<TweenCore> core) {
    // The manager owns the core and the handle is only weak, so the handle is made before the core
    // is moved away.
    Tween handle(core);
    TweenManager::Get().Add(std::move(core));
    return handle;
}

// The target lets KillTarget and its kin find the tween by the transform's address. The life token
// lets the manager kill it once the object is destroyed; a transform without an object gets no
// such watch.
Tween Tweens::OnTransform(Tween tween, RectTransform& rt) {
    if (auto* c = tween.Core()) {
        c->target = &rt;
        if (Object* o = rt.GetObject()) {
            c->life = o->LifeOf();
            c->watchesLife = true;
        }
    }
    return tween;
}

Tween Tweens::Value(float from, float to, double duration, std::function<void(float)> onValue) {
    // Both lambdas share this number, which lives as long as they do. It holds `from` until the
    // setter first runs, and the setter stores each new value before handing it to onValue.
    auto value = std::make_shared<float>(from);
    return To<float>([value] { return *value; },
                     [value, onValue = std::move(onValue)](float v) {
                         *value = v;
                         if (onValue) onValue(v);
                     },
                     to, duration);
}

Tween Tweens::Value(int from, int to, double duration, std::function<void(int)> onValue) {
    auto value = std::make_shared<int>(from);
    return To<int>([value] { return *value; },
                   [value, onValue = std::move(onValue)](int v) {
                       *value = v;
                       if (onValue) onValue(v);
                   },
                   to, duration);
}

Tween Tweens::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                   std::vector<Vector3> waypoints, double duration, int resolution) {
    return Start(std::make_shared<PathTweener>(std::move(getter), std::move(setter), std::move(waypoints),
                                               duration, resolution));
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Sequence handle(core);
    TweenManager::Get().Add(std::move(core));
    return handle;
}

Tween Tweens::AnchorPos(RectTransform& rt, Vector2 to, double duration) {
    // The lambdas keep a bare pointer, so the transform must outlive every render of the tween.
    RectTransform* r = &rt;
    return OnTransform(To<Vector2>([r] { return r->anchoredPosition; },
                                   [r](Vector2 v) { r->anchoredPosition = v; }, to, duration),
                       rt);
}
// Writes x alone, so an AnchorPosY tween can run on the same transform at the same time.
Tween Tweens::AnchorPosX(RectTransform& rt, float to, double duration) {
    RectTransform* r = &rt;
    return OnTransform(To<float>([r] { return r->anchoredPosition.x; },
                                 [r](float v) { r->anchoredPosition.x = v; }, to, duration),
                       rt);
}
Tween Tweens::AnchorPosY(RectTransform& rt, float to, double duration) {
    RectTransform* r = &rt;
    return OnTransform(To<float>([r] { return r->anchoredPosition.y; },
                                 [r](float v) { r->anchoredPosition.y = v; }, to, duration),
                       rt);
}
Tween Tweens::Scale(RectTransform& rt, Vector3 to, double duration) {
    RectTransform* r = &rt;
    return OnTransform(
        To<Vector3>([r] { return r->localScale; }, [r](Vector3 v) { r->localScale = v; }, to, duration), rt);
}
Tween Tweens::Scale(RectTransform& rt, float to, double duration) {
    return Scale(rt, Vector3{to, to, to}, duration);
}
// The angle is a plain number with no wrap at 360: going from 350 to 10 turns back by 340 degrees.
Tween Tweens::RotateZ(RectTransform& rt, float degrees, double duration) {
    RectTransform* r = &rt;
    return OnTransform(To<float>([r] { return r->localRotationZ; }, [r](float v) { r->localRotationZ = v; },
                                 degrees, duration),
                       rt);
}
Tween Tweens::PunchRotation(RectTransform& rt, float degrees, double duration, int vibrato,
                            float elasticity) {
    RectTransform* r = &rt;
    return OnTransform(
        Punch<float>([r] { return r->localRotationZ; }, [r](float v) { r->localRotationZ = v; }, degrees,
                     duration, vibrato, elasticity),
        rt);
}

namespace {
// Runs `action` on every live top-level tween that `matches` picks. The list is taken first, so that an
// action may create or kill tweens.
template <class M, class A>
int Each(M matches, A action) {
    std::vector<Tween> picked;
    TweenManager::Get().ForEach([&](const std::shared_ptr<TweenCore>& t) {
        if (matches(*t)) picked.emplace_back(t);
        return true;
    });
    // The handles are weak and check for a live core, so a tween killed by an earlier action is
    // passed over, yet it still counts in the result.
    for (Tween& t : picked) action(t);
    return static_cast<int>(picked.size());
}
auto ById(std::string_view id) {
    // An empty id matches nothing, or it would pick every tween that was never named. The view
    // does not own its text, so the predicate must not outlive the caller's string.
    return [id](const TweenCore& t) { return !id.empty() && t.id == id; };
}
auto ByTarget(const void* target) {
    // Null matches nothing, as it is the target of tweens that were given none.
    return [target](const TweenCore& t) { return target && t.target == target; };
}
}  // namespace

int Tweens::Kill(std::string_view id, bool complete) {
    return Each(ById(id), [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::KillTarget(const void* target, bool complete) {
    return Each(ByTarget(target), [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::KillAll(bool complete) {
    return Each([](const TweenCore&) { return true; }, [complete](Tween& t) { t.Kill(complete); });
}
int Tweens::Complete(std::string_view id, bool withCallbacks) {
    return Each(ById(id), [withCallbacks](Tween& t) { t.Complete(withCallbacks); });
}
int Tweens::CompleteTarget(const void* target, bool withCallbacks) {
    return Each(ByTarget(target), [withCallbacks](Tween& t) { t.Complete(withCallbacks); });
}
// A paused tween also stops using up its delay.
int Tweens::Pause(std::string_view id) {
    return Each(ById(id), [](Tween& t) { t.Pause(); });
}
int Tweens::PauseTarget(const void* target) {
    return Each(ByTarget(target), [](Tween& t) { t.Pause(); });
}
// Does not run a completed tween again; that takes Restart.
int Tweens::Play(std::string_view id) {
    return Each(ById(id), [](Tween& t) { t.Play(); });
}
int Tweens::PlayTarget(const void* target) {
    return Each(ByTarget(target), [](Tween& t) { t.Play(); });
}
// Reaches a finished tween only if auto-kill was off, since others are dead by then.
int Tweens::Restart(std::string_view id, bool includeDelay) {
    return Each(ById(id), [includeDelay](Tween& t) { t.Restart(includeDelay); });
}
// The delay is reset too, so a later Play waits it out again.
int Tweens::Rewind(std::string_view id) {
    return Each(ById(id), [](Tween& t) { t.Rewind(); });
}
int Tweens::RewindTarget(const void* target) {
    return Each(ByTarget(target), [](Tween& t) { t.Rewind(); });
}

namespace {
// A tween still in its delay counts, as neither flag depends on the delay.
bool Tweening(const TweenCore& t, bool playingOnly) {
    return !t.completed && (!playingOnly || t.playing);
}
}  // namespace

bool Tweens::IsTweening(std::string_view id, bool playingOnly) {
    bool found = false;
    TweenManager::Get().ForEach([&](const std::shared_ptr<TweenCore>& t) {
        // Each visit overwrites found, so the walk must stop at the first hit or a later tween
        // would clear it.
        found = ById(id)(*t) && Tweening(*t, playingOnly);
        return !found;
    });
    return found;
}
bool Tweens::IsTweeningTarget(const void* target, bool playingOnly) {
    bool found = false;
    TweenManager::Get().ForEach([&](const std::shared_ptr<TweenCore>& t) {
        found = ByTarget(target)(*t) && Tweening(*t, playingOnly);
        return !found;
    });
    return found;
}
// Tweens are visited in the order they were added, so the oldest match wins, even if it is paused
// or completed. With no match the handle is empty.
Tween Tweens::Find(std::string_view id) {
    Tween found;
    TweenManager::Get().ForEach([&](const std::shared_ptr<TweenCore>& t) {
        if (ById(id)(*t)) found = Tween(t);
        return !found;
    });
    return found;
}

}  // namespace engine
