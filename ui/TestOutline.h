// ui/TestOutline.h: a soft outline: shadow copies in a ring around the graphic, more of them the wider the
// effect distance, their colour running from the effect colour towards the gradual colour.
#pragma once
#include "engine/gfx/Bitmap.h"
#include "engine/ui/Shadow.h"

class TestOutline : public engine::Shadow {
public:
    static constexpr int RENDER_LIMITED = 12;

    engine::Color32 GradualColor() const { return _gradualColor; }
    engine::Color GradualColorValue() const {
        return {_gradualColor.r / 255.f, _gradualColor.g / 255.f, _gradualColor.b / 255.f,
                _gradualColor.a / 255.f};
    }
    void SetGradualColor(engine::Color32 color);
    // The copies of the last mesh built.
    int RepeatRender() const { return _repeatRender; }
    // ceiling(12 * 1.2 d / (d + 6)) for a distance of length d, within 1..RENDER_LIMITED.
    static int RepeatCount(float distanceLength);

    void ModifyMesh(engine::UIMesh& mesh) const override;

private:
    engine::Color32 _gradualColor;
    // Written while the mesh is built; the debug line goes out when it changes.
    mutable int _repeatRender = 0;
};
