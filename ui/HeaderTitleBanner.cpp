/*
 * Binds the banner's title and builds its opening animation: a fade from 0 to 1, then a widening
 * that overshoots and settles. The steps run one after another, 1.23 s in total.
 */
#include "ui/HeaderTitleBanner.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/TextBase.h"

void HeaderTitleBanner::BindChildren(engine::ChildBinding& bind) {
    bind("TextTitle", TextTitle);
}

engine::Sequence HeaderTitleBanner::ScaleAnim() {
    auto* group = GetComponent<engine::CanvasGroup>();
    // Added on demand, since the fade needs a group to work on.
    if (!group) group = GetObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    engine::RectTransform& rt = Transform();
    rt.localScale.x = 0;
    auto scaleX = [&rt](float to, double duration) {
        return engine::Tweens::To<float>([&rt] { return rt.localScale.x; },
                                         [&rt](float x) { rt.localScale.x = x; }, to, duration);
    };
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::Fade(*group, 1, 0.6));
    // The width passes full size by 15%, falls 15% short, passes it by 5% and then rests at 1.
    seq.Append(scaleX(1.15f, 0.25));
    seq.Append(scaleX(0.85f, 0.18).SetEase(engine::Ease::InOutSine));
    seq.Append(scaleX(1.05f, 0.1).SetEase(engine::Ease::InOutSine));
    seq.Append(scaleX(1.f, 0.1).SetEase(engine::Ease::InOutSine));
    return seq;
}
