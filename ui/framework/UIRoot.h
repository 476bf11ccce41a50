// ui/framework/UIRoot.h: the one root of the UI: the root canvas with its scaler and raycaster, the layer
// roots that panels are placed on, and the pool holder for UI objects waiting to be reused.
#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "ui/framework/UILevel.h"

namespace engine {
class Canvas;
class CanvasScaler;
class GraphicRaycaster;
}  // namespace engine
class UIPanel;

class UIRoot : public engine::Component {
public:
    // The root in the scene, else made from the view template "UIRoot" and kept across scene loads.
    static UIRoot* Instance();

    engine::Canvas* Canvas = nullptr;
    engine::CanvasScaler* CanvasScaler = nullptr;
    engine::GraphicRaycaster* GraphicRaycaster = nullptr;
    engine::Object* UILayerRoot = nullptr;
    engine::Object* RTPool = nullptr;

    void SetResolution(int width, int height, float matchOnWidthOrHeight);
    engine::Vector2 GetResolution() const;
    float GetMatchOrWidthOrHeight() const;

    // Places a panel on its layer; a panel without a canvas of its own gets one, ordered above the layer's
    // others: max(highest order on the layer, level × 1000) + 10.
    void SetLevelOfPanel(UILevel level, UIPanel* panel);
    // The layer root of `level`, made on first use.
    engine::Object* LayerRoot(UILevel level);
    engine::Object* FindLayerRoot(UILevel level) const;
    // Renumbers the layer Panel so that its lowest panel sorts at 10 again, keeping the gaps.
    void ForceResetAllSortingLayer();

private:
    void Bind();

    std::map<UILevel, engine::Handle<engine::Object>> _layers;
};
