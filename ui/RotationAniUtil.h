// ui/RotationAniUtil.h: keeps an object turning by a fixed angle every frame.
#pragma once
#include "engine/core/Object.h"

class RotationAniUtil : public engine::Component {
public:
    // Degrees per frame about the axis.
    float Speed = 5;
    void SetSpeed(float speed) { Speed = speed; }

protected:
    void Update() override;

private:
    // Only turns about z reach a flat UI; other components of the axis are left out.
    engine::Vector3 _vec{0, 0, 1};
};
