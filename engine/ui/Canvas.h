// engine/ui/Canvas.h: a surface that graphics draw on, with a sorting order among canvases.
#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class Canvas : public Component {
public:
    // A nested canvas sorts by its own order only with override sorting; otherwise it follows its parent
    // canvas.
    std::int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    bool IsRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* RootCanvas() const;
    // The canvas whose order this one draws with: itself when root or overriding, else its parent's.
    const Canvas* SortingCanvas() const;
    std::int32_t EffectiveSortingOrder() const { return SortingCanvas()->_sortingOrder; }
    // Reference units to pixels, set by a canvas scaler on the root canvas.
    float ScaleFactor() const;
    // Pixels per unit of sprites drawn at native size.
    static constexpr float ReferencePixelsPerUnit = 100;

    void Inspect(nlohmann::json& out) const override;

protected:
    // A canvas at the root of the scene covers the screen; without a scaler, one unit is one pixel.
    void Awake() override { FitRootWithoutScaler(); }
    void Update() override { FitRootWithoutScaler(); }

private:
    void FitRootWithoutScaler();

    std::int32_t _sortingOrder = 0;
    bool _overrideSorting = false;
};

}  // namespace engine
