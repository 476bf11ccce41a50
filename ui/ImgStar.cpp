/*
 * Drives one star through its states: reset to empty, filled once when reached, then flown out in
 * two legs with a hold between them. ResetState has to run before a star can be reached again,
 * because it clears the flag that ReachState sets. The shadow offset is stored as well as passed
 * to the effect, so it can be read back even when the star has no such effect.
 */
#include "ui/ImgStar.h"

#include <algorithm>

#include "core/SoundUtil.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "ui/ParticleManager.h"

engine::Image* ImgStar::Star() const {
    return GetComponent<engine::Image>();
}

void ImgStar::SetShadowDistance(engine::Vector2 distance) {
    _shadowDistance = distance;
    if (auto* shadow = GetComponent<engine::Shadow>()) shadow->SetEffectDistance(distance);
}

void ImgStar::ShowTrail(bool on) {
    if (EffTrail) EffTrail->SetActive(on);
}

void ImgStar::ResetState(int sortingOrder) {
    // The light waits at x 50; CompleteAniSeq later sweeps it to -50.
    if (ImgLight) ImgLight->Transform().anchoredPosition.x = 50;
    ShowTrail(false);
    if (EffTrail) ParticleManager::ChangeSortingOrder(EffTrail, sortingOrder, false);
    engine::RectTransform& rt = Transform();
    rt.localScale = engine::Vector3::One();
    rt.localRotationZ = 0;
    if (engine::Image* star = Star()) star->SetFillAmount(0);
    SetShadowDistance({0, 0});
    _complete = false;
}

void ImgStar::ReachState(float time) {
    // Further calls are ignored until a reset, so the fill is not started twice.
    if (_complete) return;
    _complete = true;
    if (engine::Image* star = Star())
        engine::Tweens::To<float>([star] { return star->GetFillAmount(); },
                                  [star](float f) { star->SetFillAmount(f); }, 1.f, time)
            .SetTarget(this);
}

engine::Sequence ImgStar::CompleteAniSeq(float delayTime, engine::Vector3 showPos, engine::Vector3 finalPos,
                                         float rotateOffset, engine::Object* outParent) {
    // The world position is kept, so the star does not jump, and the start point below is read
    // under the new parent.
    if (outParent) GetObject()->SetParent(outParent, true);
    engine::RectTransform& rt = Transform();
    engine::Vector3 start = rt.Position();
    // The middle point has x 0 and the mean height: between y 2 and y 6 it is (0, 4, 0).
    std::vector<engine::Vector3> path1{start, {0, (start.y + showPos.y) / 2, 0}, showPos};
    std::vector<engine::Vector3> path2{showPos, {0, (showPos.y + finalPos.y) / 2, 0}, finalPos};
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.SetTarget(this);
    seq.AppendInterval(delayTime);
    seq.AppendCallback([this] {
        ShowTrail(true);
        SoundUtil::PlaySound("star_show");
    });
    seq.Append(engine::Tweens::PathMove(rt, path1, s1Time, 10));
    seq.Join(engine::Tweens::Scale(rt, 5.2f, s1Time));
    seq.Join(engine::Tweens::RotateZ(rt, rotateOffset + 360, s1Time));
    // The shadow grows with the flight: (1.5, -2.5) halfway, (3, -5) at the end.
    seq.Join(engine::Tweens::Value(0.f, 1.f, s1Time, [this](float t) {
        SetShadowDistance({3 * t, -5 * t});
    }));
    seq.AppendCallback([this] { ShowTrail(false); });
    // The settling scale below takes 0.5 s of the show time, and the maximum keeps the remaining
    // interval from going negative: a showTime of 1 waits another 0.5 s, one of 0.3 waits no
    // longer.
    double hold = std::max(0.5, static_cast<double>(showTime));
    seq.Append(engine::Tweens::Scale(rt, 5.f, 0.5).SetEase(engine::Ease::OutBack));
    if (ImgLight) seq.Join(engine::Tweens::AnchorPosX(ImgLight->Transform(), -50, 0.5));
    seq.AppendInterval(hold - 0.5);
    seq.AppendCallback([this] {
        ShowTrail(true);
        SoundUtil::PlaySound("star_collcet");
    });
    seq.Append(engine::Tweens::PathMove(rt, path2, s2Time, 10));
    seq.Join(engine::Tweens::Scale(rt, 0.f, s2Time));
    seq.Join(engine::Tweens::RotateZ(rt, 360, s1Time));
    seq.Join(engine::Tweens::Value(1.f, 0.f, s2Time, [this](float t) {
        SetShadowDistance({3 * t, -5 * t});
    }));
    seq.AppendCallback([this] { ShowTrail(false); });
    return seq;
}
