// engine/ui/CanvasScaler.h: fits a root canvas to the screen from a reference resolution.
//
// The scale follows the screen width (match 0), the height (match 1) or a blend between them, in
// logarithmic space so that halving one side and doubling the other cancel out at match 0.5.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 resolution);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ScaleFactor() const { return _scaleFactor; }

    // Applies the current screen size to the canvas's rectangle: size = screen / scale, centred.
    void Refresh();
    static float ComputeScaleFactor(Vector2 screen, Vector2 reference, float match);
    // Places a root canvas's rectangle over the screen at `scale` pixels per unit.
    static void FitToScreen(RectTransform& rect, float scale);

    void Inspect(nlohmann::json& out) const override;

protected:
    void Awake() override { Refresh(); }
    void Update() override;

private:
    Vector2 _reference{1080, 1920};
    float _match = 0;
    float _scaleFactor = 1;
    int _appliedWidth = -1, _appliedHeight = -1;
};

}  // namespace engine
