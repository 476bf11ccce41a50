// engine/tween/Tweens.h: making tweens and sequences, and controlling running ones by id or by target.
//
// A tween starts by itself in the next tween phase of the frame loop, after its delay:
//   Tweens::Scale(rt, 1.1f, 0.25).SetEase(Ease::InOutQuad).SetLoops(2, LoopType::Yoyo).SetId("AniBreath");
//   Tweens::KillTarget(&rt);
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Types.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/PunchTweener.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweener.h"

namespace engine {

class CanvasGroup;
class Component;
class Graphic;
class Image;
class Material;

class Tweens {
public:
    // Any value through a getter and a setter.
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, double duration) {
        return Start(std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration));
    }
    // A number from `from` to `to`, handed to `onValue` on every update.
    static Tween Value(float from, float to, double duration, std::function<void(float)> onValue);
    static Tween Value(int from, int to, double duration, std::function<void(int)> onValue);
    template <class T>
    static Tween Punch(std::function<T()> getter, std::function<void(T)> setter, T punch, double duration,
                       int vibrato = 10, float elasticity = 1) {
        return Start(std::make_shared<PunchTweener<T>>(std::move(getter), std::move(setter), punch, duration,
                                                       vibrato, elasticity));
    }
    // From the current point through `waypoints` on a Catmull-Rom curve.
    static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      std::vector<Vector3> waypoints, double duration, int resolution = 10);
    static Sequence NewSequence();

    // Transform shortcuts; their target is the transform, and they end with its object.
    static Tween AnchorPos(RectTransform& rt, Vector2 to, double duration);
    static Tween AnchorPosX(RectTransform& rt, float to, double duration);
    static Tween AnchorPosY(RectTransform& rt, float to, double duration);
    static Tween Scale(RectTransform& rt, Vector3 to, double duration);
    static Tween Scale(RectTransform& rt, float to, double duration);
    // To `degrees` about z as written: 370 turns a full turn and ten degrees more.
    static Tween RotateZ(RectTransform& rt, float degrees, double duration);
    static Tween PunchRotation(RectTransform& rt, float degrees, double duration, int vibrato = 10,
                               float elasticity = 1);
    // Pivot positions in world space, in the parent's space, and by an offset from where the move starts.
    static Tween Move(RectTransform& rt, Vector3 world, double duration);
    static Tween LocalMove(RectTransform& rt, Vector3 local, double duration);
    static Tween MoveBy(RectTransform& rt, Vector3 worldOffset, double duration);
    // Catmull-Rom paths from the current position through `waypoints`, in world or parent space.
    static Tween PathMove(RectTransform& rt, std::vector<Vector3> waypoints, double duration,
                          int resolution = 10);
    static Tween LocalPathMove(RectTransform& rt, std::vector<Vector3> waypoints, double duration,
                               int resolution = 10);

    // Graphic and group shortcuts; their target is the component.
    static Tween Fade(CanvasGroup& group, float alpha, double duration);
    static Tween Fade(Graphic& graphic, float alpha, double duration);
    static Tween ToColor(Graphic& graphic, Color color, double duration);
    static Tween Fill(Image& image, float amount, double duration);
    // A named float of a material; `owner` (the component drawing with it) ends the tween when destroyed.
    static Tween MaterialFloat(std::shared_ptr<Material> material, std::string name, float to,
                               double duration, const Component* owner = nullptr);

    // Control of top-level tweens and sequences (nested ones follow their sequence). Each returns how many
    // tweens it touched.
    static int Kill(std::string_view id, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(std::string_view id, bool withCallbacks = true);
    static int CompleteTarget(const void* target, bool withCallbacks = true);
    static int Pause(std::string_view id);
    static int PauseTarget(const void* target);
    static int Play(std::string_view id);
    static int PlayTarget(const void* target);
    static int Restart(std::string_view id, bool includeDelay = true);
    static int Rewind(std::string_view id);
    static int RewindTarget(const void* target);
    // A live tween that has not completed; with `playingOnly`, paused ones do not count.
    static bool IsTweening(std::string_view id, bool playingOnly = false);
    static bool IsTweeningTarget(const void* target, bool playingOnly = false);
    // The first live tween with this id, for callers that keep no handle.
    static Tween Find(std::string_view id);

    // Safe mode: a tween whose target was destroyed stops without a warning (it always stops).
    static void SetSafeMode(bool on) { TweenManager::Get().safeMode = on; }
    static bool SafeMode() { return TweenManager::Get().safeMode; }

private:
    static Tween Start(std::shared_ptr<TweenCore> core);
    static Tween OnTransform(Tween tween, RectTransform& rt);
    static Tween OnComponent(Tween tween, const Component* component);
};

}  // namespace engine
