/*
 * Keeps one on/off state and makes the knob and colours follow it. RefreshAttribute measures the
 * switch and works out the knob's two x positions, which RefreshUI then jumps or tweens to. A tap
 * enters through Click, which may ask the owner first, and ends in Flip, the one place that calls
 * OnSwitchValueChange; SetOn and InitData change the state without that call.
 */
#include "ui/SwitchBase.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
void SetLocalX(engine::RectTransform& rt, float x) {
    engine::Vector3 p = rt.LocalPosition();
    p.x = x;
    rt.SetLocalPosition(p);
}
}  // namespace

void SwitchBase::BindChildren(engine::ChildBinding& bind) {
    bind("", BtnBg);
    bind("SelectedIcon", SelectedIcon);
}

void SwitchBase::Awake() {
    RefreshAttribute();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { Click(); });
}

void SwitchBase::RefreshAttribute() {
    if (!SelectedIcon) return;
    engine::RectTransform& knob = SelectedIcon->Transform();
    // A switch 100 wide with a knob 40 wide leaves 60 of room, so positions 0 and 1 lie 60 apart.
    float room = Transform().Size().x - knob.Size().x;
    _vectorFromOffToOn = room * (OnPosition - OffPosition);
    // From the switch's left edge, keeping the knob's width.
    float width = knob.Size().x;
    // With both anchors at one x, sizeDelta.x is the whole width, which is why the width is read
    // before the anchors move.
    knob.anchorMin.x = knob.anchorMax.x = 0;
    knob.sizeDelta.x = width;
    knob.anchoredPosition.x = room * (_on ? OnPosition : OffPosition) + knob.pivot.x * width;
    // The tweens work on local x, which is measured from another origin than the anchored x, so it
    // is read back and the other end derived from it. With the sizes above and centred pivots, an
    // on knob reads 30 and off becomes 30 - 60 = -30.
    float current = knob.LocalPosition().x;
    _offLocalPos = _on ? current - _vectorFromOffToOn : current;
    _onLocalPos = _on ? current : current + _vectorFromOffToOn;
    SelectedIcon->SetColor(_on ? IconOnColor : IconOffColor);
    if (BtnBg) BtnBg->SetColor(_on ? BgOnColor : BgOffColor);
}

void SwitchBase::RefreshUI(float duration) {
    // Tweens still running would go on pulling towards the previous state.
    for (engine::Tween* t : {&_move, &_iconColor, &_bgColor})
        if (*t) t->Kill();
    if (SelectedIcon && BaseAnimation.IconBasePositionChange) {
        engine::RectTransform& knob = SelectedIcon->Transform();
        float to = _on ? _onLocalPos : _offLocalPos;
        if (duration <= 0)
            SetLocalX(knob, to);
        else
            _move = engine::Tweens::To<float>([&knob] { return knob.LocalPosition().x; },
                                              [&knob](float x) { SetLocalX(knob, x); }, to, duration)
                        .SetTarget(this);
    }
    auto color = [&](engine::Image* image, engine::Color to, engine::Tween& slot) {
        if (!image) return;
        if (duration <= 0)
            image->SetColor(to);
        else
            slot = engine::Tweens::ToColor(*image, to, duration).SetTarget(this);
    };
    if (BaseAnimation.IconBaseColorChange) color(SelectedIcon, _on ? IconOnColor : IconOffColor, _iconColor);
    if (BaseAnimation.BgBaseColorChange) color(BtnBg, _on ? BgOnColor : BgOffColor, _bgColor);
    // Called whatever BaseAnimation turns off, so an owner can draw its own change with the same
    // positions and duration.
    if (SwitchUIChangedExpand) SwitchUIChangedExpand(_on, _offLocalPos, _onLocalPos, duration);
}

void SwitchBase::SetOn(bool on) {
    _on = on;
    RefreshUI(AnimTime);
}

void SwitchBase::InitData(bool on) {
    _on = on;
    // Stopped before the knob is placed, or an unfinished SetOn would move it away again.
    for (engine::Tween* t : {&_move, &_iconColor, &_bgColor})
        if (*t) t->Kill();
    RefreshAttribute();
}

void SwitchBase::Flip() {
    _on = !_on;
    RefreshUI(AnimTime);
    if (OnSwitchValueChange) OnSwitchValueChange(_on);
}

void SwitchBase::Click() {
    if (!CheckIfCanSwitch) {
        Flip();
        return;
    }
    bool wanted = !_on;
    // The reply may come after the switch is destroyed, so it holds this token and tests it before
    // reading any member.
    auto life = LifeOf();
    CheckIfCanSwitch(wanted, [this, life, wanted](bool yes) {
        // A late reply for a switch that is gone, or that another answer already flipped, changes nothing.
        if (yes && !life.expired() && _on != wanted) Flip();
    });
}
