/*
 * Finds a canvas's place among nested canvases by walking up the parents, passing over disabled
 * ones. The outermost canvas found supplies the scale factor, and a separate walk finds the one
 * whose sorting order applies.
 */
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
Canvas* EnabledCanvas(const Object* o) {
    auto* c = o->GetComponent<Canvas>();
    return c && c->Enabled() ? c : nullptr;
}
}  // namespace

bool Canvas::IsRootCanvas() const {
    for (Object* p = GetObject()->Parent(); p; p = p->Parent())
        if (EnabledCanvas(p)) return false;
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Does not stop at the first hit: each higher canvas replaces the last, so the outermost wins.
    for (Object* p = GetObject()->Parent(); p; p = p->Parent())
        if (auto* c = EnabledCanvas(p)) root = c;
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    // Climbs one canvas at a time until one overrides or none is left above. A plain canvas inside
    // an overriding one of order 7 draws with 7, whatever the root's order.
    while (!c->_overrideSorting) {
        const Canvas* up = nullptr;
        for (Object* p = c->GetObject()->Parent(); p && !up; p = p->Parent()) up = EnabledCanvas(p);
        if (!up) break;
        c = up;
    }
    return c;
}

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    if (auto* s = root->GetComponent<CanvasScaler>()) return s->ScaleFactor();
    return 1;
}

void Canvas::FitRootWithoutScaler() {
    // A scaler fits the rectangle itself; fitting here too would reset its scale to 1.
    if (GetObject()->Parent() || GetComponent<CanvasScaler>()) return;
    CanvasScaler::FitToScreen(Transform(), 1);
}

void Canvas::Inspect(nlohmann::json& out) const {
    out["sortingOrder"] = _sortingOrder;
    out["overrideSorting"] = _overrideSorting;
}

}  // namespace engine
