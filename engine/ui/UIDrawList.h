// engine/ui/UIDrawList.h: every visible graphic in drawing order (canvases by sorting order, then the
// hierarchy), with what the tree above it says about it. The renderer draws it front to back reversed;
// the event system raycasts it from the end.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace engine {

class Graphic;
class Canvas;

struct UIDrawItem {
    Graphic* graphic = nullptr;
    const Canvas* sortingCanvas = nullptr;
    std::int32_t sortingOrder = 0;
    int hierarchyIndex = 0;      // pre-order position in the whole tree
    float alpha = 1;             // product of the canvas groups above
    bool interactable = true;    // every canvas group above is interactable
    bool blocksRaycasts = true;  // every canvas group above blocks raycasts
    bool raycastable = false;    // on a canvas that has an enabled raycaster
    bool clipped = false;        // some rectangular mask above clips it
    Rect clipRect;               // intersection of those masks (world units)
    Matrix2D world;              // the graphic's local-to-world map
    Rect rect;                   // the graphic's rectangle in its local space
};

class UIDrawList {
public:
    static std::vector<UIDrawItem> Collect(const World& world);
};

}  // namespace engine
