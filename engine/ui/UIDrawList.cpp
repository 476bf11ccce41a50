/*
 * Walks the object trees depth first and flattens their enabled graphics into one list sorted for
 * drawing. Visit carries the inherited state down in an Env, copies it into an item for each
 * graphic, and Collect then orders the items by their canvas's sorting order.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

// State inherited from the ancestors. Visit takes it by value, so what an object changes reaches
// its own subtree but not its siblings.
struct Env {
    const Canvas* sorting = nullptr;
    bool raycastable = false;
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Matrix2D world;   // of the parent
    Rect parentRect;  // the parent's local rectangle
};

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give zero size, not a negative one: spans 0 to 10 and 20 to 30
    // give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(const Object& o, Env env, int& index, std::vector<UIDrawItem>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    const RectTransform& rt = o.Transform();
    env.world = env.world * rt.LocalMatrixIn(env.parentRect);
    Rect rect = rt.RectIn(env.parentRect);
    if (auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        // A nested canvas without its own sorting keeps the outer sorting canvas, yet raycasting
        // below still depends on the nested canvas's raycaster.
        if (!env.sorting || canvas->OverrideSorting()) env.sorting = canvas;
        auto* raycaster = o.GetComponent<GraphicRaycaster>();
        env.raycastable = raycaster && raycaster->Enabled();
    }
    if (auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        env.alpha *= group->GetAlpha();
        env.interactable = env.interactable && group->IsInteractable();
        env.blocks = env.blocks && group->BlocksRaycasts();
    }
    // Graphics with no enabled canvas on or above them are left out, though their children are
    // still visited.
    if (env.sorting)
        if (auto* g = o.GetComponent<Graphic>(); g && g->Enabled()) {
            UIDrawItem item;
            item.graphic = g;
            item.sortingCanvas = env.sorting;
            item.sortingOrder = env.sorting->SortingOrder();
            // Parents get lower numbers than their children, so children draw over them.
            item.hierarchyIndex = index++;
            item.alpha = env.alpha;
            item.interactable = env.interactable;
            item.blocksRaycasts = env.blocks;
            item.raycastable = env.raycastable;
            item.clipped = env.clipped;
            item.clipRect = env.clip;
            item.world = env.world;
            item.rect = rect;
            out.push_back(item);
        }
    // A mask clips what lies below it, not its own graphic.
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->Enabled()) {
        // Must follow the item above, which would otherwise be clipped by its own object's mask.
        Rect clip = mask->ClipRect();
        env.clip = env.clipped ? Intersect(env.clip, clip) : clip;
        env.clipped = true;
    }
    env.parentRect = rect;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), env, index, out);
}

}  // namespace

std::vector<UIDrawItem> UIDrawList::Collect(const World& world) {
    std::vector<UIDrawItem> out;
    // Trees change little from frame to frame; start at the size of the last walk.
    static thread_local std::size_t lastSize = 0;
    out.reserve(lastSize);
    int index = 0;
    for (Object* root : world.Roots()) Visit(*root, Env{}, index, out);
    // The sort has to be stable: items of equal sorting order keep their hierarchy order.
    std::stable_sort(out.begin(), out.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    lastSize = out.size();
    return out;
}

}  // namespace engine
