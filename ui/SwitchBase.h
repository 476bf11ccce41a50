// ui/SwitchBase.h: the on/off switch: a knob sliding over a background, both coloured by the state; an owner
// may veto a flip.
#pragma once
#include <functional>

#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tween.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Image;
}

// Which parts of the switch follow its state.
struct BaseAnimation {
    bool IconBasePositionChange = true;
    bool IconBaseColorChange = true;
    bool BgBaseColorChange = true;
};

class SwitchBase : public ViewController {
public:
    engine::Image* BtnBg = nullptr;
    engine::Image* SelectedIcon = nullptr;
    // The background is the image on the switch's own object.
    void BindChildren(engine::ChildBinding& bind);
    float AnimTime = 0.2f;
    ::BaseAnimation BaseAnimation;
    float OffPosition = 0;
    float OnPosition = 1;
    engine::Color BgOffColor = engine::Color::White();
    engine::Color BgOnColor = engine::Color::White();
    engine::Color IconOffColor{217 / 255.f, 217 / 255.f, 217 / 255.f, 1};
    engine::Color IconOnColor{105 / 255.f, 253 / 255.f, 51 / 255.f, 1};
    std::function<void(bool)> OnSwitchValueChange;
    std::function<void(bool on, float offPosition, float onPosition, float duration)> SwitchUIChangedExpand;
    // Asked with the wanted state; only a reply of true flips the switch.
    std::function<void(bool wanted, std::function<void(bool)> reply)> CheckIfCanSwitch;

    bool On() const { return _on; }
    // Animates to the state over AnimTime.
    void SetOn(bool on);
    // Shows the state at once, calling nothing.
    void InitData(bool on);
    void RefreshUI(float duration);
    // Places the knob for the current state and works out its off and on positions and colours.
    void RefreshAttribute();
    // What a tap does.
    void Click();

    float OffLocalX() const { return _offLocalPos; }
    float OnLocalX() const { return _onLocalPos; }

protected:
    void Awake() override;

private:
    void Flip();

    float _vectorFromOffToOn = 0;
    float _offLocalPos = 0;
    float _onLocalPos = 0;
    bool _on = false;
    engine::Tween _move, _iconColor, _bgColor;
};
