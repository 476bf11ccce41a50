// The shortcuts of Tweens that drive UI components and transform math; kept apart so that the core of the
// library links without the UI layer.
#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

// Makes the component the tween's target; with a null component the tween comes back as it was
// given.
Tween Tweens::OnComponent(Tween tween, const Component* component) {
    if (component) tween.SetTarget(component);
    return tween;
}

Tween Tweens::Move(RectTransform& rt, Vector3 world, double duration) {
    // The lambdas copy a plain pointer and own nothing, so the transform has to exist whenever the
    // tween reads or writes it.
    RectTransform* r = &rt;
    return OnTransform(
        To<Vector3>([r] { return r->Position(); }, [r](Vector3 v) { r->SetPosition(v); }, world, duration),
        rt);
}
Tween Tweens::LocalMove(RectTransform& rt, Vector3 local, double duration) {
    // Reads and writes the position relative to the parent, so a parent that moves meanwhile
    // carries the child along, where Move would steer to a fixed world point.
    RectTransform* r = &rt;
    return OnTransform(To<Vector3>([r] { return r->LocalPosition(); },
                                   [r](Vector3 v) { r->SetLocalPosition(v); }, local, duration),
                       rt);
}
Tween Tweens::MoveBy(RectTransform& rt, Vector3 worldOffset, double duration) {
    // The offset goes in as if it were an end position; the relative flag has the start added to
    // it in ValueTweener::Startup. From x = 10, an offset of 5 ends at 15.
    return Move(rt, worldOffset, duration).SetRelative(true);
}
Tween Tweens::PathMove(RectTransform& rt, std::vector<Vector3> waypoints, double duration, int resolution) {
    RectTransform* r = &rt;
    // The list came by value and is moved on, so the caller's own vector is left untouched.
    return OnTransform(Path([r] { return r->Position(); }, [r](Vector3 v) { r->SetPosition(v); },
                            std::move(waypoints), duration, resolution),
                       rt);
}
Tween Tweens::LocalPathMove(RectTransform& rt, std::vector<Vector3> waypoints, double duration,
                            int resolution) {
    RectTransform* r = &rt;
    return OnTransform(Path([r] { return r->LocalPosition(); }, [r](Vector3 v) { r->SetLocalPosition(v); },
                            std::move(waypoints), duration, resolution),
                       rt);
}

Tween Tweens::Fade(CanvasGroup& group, float alpha, double duration) {
    CanvasGroup* g = &group;
    // CanvasGroup::SetAlpha clamps to 0..1, so an ease that overshoots is held at the limit.
    return OnComponent(
        To<float>([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration), g);
}
Tween Tweens::Fade(Graphic& graphic, float alpha, double duration) {
    Graphic* g = &graphic;
    // Graphic::SetAlpha takes the current colour at each step, so red, green and blue set during
    // the fade survive it.
    return OnComponent(
        To<float>([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration), g);
}
Tween Tweens::ToColor(Graphic& graphic, Color color, double duration) {
    Graphic* g = &graphic;
    // Writes all four channels; a Fade running on the same graphic would compete with it for
    // alpha.
    return OnComponent(
        To<Color>([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, color, duration), g);
}
Tween Tweens::Fill(Image& image, float amount, double duration) {
    Image* i = &image;
    // SetFillAmount clamps and ignores an unchanged amount, so steps held at a limit do not dirty
    // the mesh.
    return OnComponent(To<float>([i] { return i->GetFillAmount(); }, [i](float v) { i->SetFillAmount(v); },
                                 amount, duration),
                       i);
}
Tween Tweens::MaterialFloat(std::shared_ptr<Material> material, std::string name, float to, double duration,
                            const Component* owner) {
    Material* m = material.get();
    // The tween shares the material, so it stays valid for the tween's life even when its drawer lets go.
    auto t = To<float>([material, name] { return material->GetFloat(name); },
                       [material, name](float v) { material->SetFloat(name, v); }, to, duration);
    // Only one target is set: the owner if there is one, otherwise the material's address.
    if (owner) return OnComponent(t, owner);
    return t.SetTarget(static_cast<const void*>(m));
}

}  // namespace engine
