// ui/SideStartAni.h: while enabled, keeps its centre piece turning half a turn a second.
#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

class SideStartAni : public engine::Component {
public:
    engine::RectTransform* _up = nullptr;
    engine::RectTransform* _center = nullptr;
    engine::RectTransform* _down = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _spin;
};
