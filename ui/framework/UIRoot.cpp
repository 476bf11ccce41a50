/*
 * Owns the object tree that panels hang in: it finds or builds the UIRoot object, makes a layer
 * object on the first request for a level, and gives panels their sorting orders. SetLevelOfPanel
 * puts a new panel 10 above the highest canvas in its layer, and ForceResetAllSortingLayer moves
 * the Panel layer back so that it starts at 10. Instance runs Bind before it hands the root out,
 * and the other methods rely on the members that Bind fills.
 */
#include "ui/framework/UIRoot.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/framework/UIPanel.h"

namespace {

// Held as a handle so that a destroyed root reads as null and Instance finds or builds another.
engine::Handle<UIRoot>& Current() {
    static engine::Handle<UIRoot> root;
    return root;
}

// Throws instead of returning null, so callers use the result directly.
engine::Object* Build(const char* templateName, engine::Object* parent) {
    std::string error;
    engine::Object* object = engine::ViewTemplate::Instantiate(templateName, parent, nullptr, &error);
    if (!object) throw std::runtime_error(std::string("view template \"") + templateName + "\": " + error);
    return object;
}

}  // namespace

UIRoot* UIRoot::Instance() {
    auto& current = Current();
    if (UIRoot* root = current.Get()) return root;
    engine::World& world = engine::World::Current();
    engine::Object* object = world.Find("UIRoot");
    if (!object) {
        object = Build("UIRoot", nullptr);
        object->SetName("UIRoot");
        world.DontDestroyOnLoad(object);
    }
    UIRoot* root = object->GetComponent<UIRoot>();
    if (!root) root = object->AddComponent<UIRoot>();
    root->Bind();
    current.Reset(root);
    return root;
}

// Keeps the components and children already on the object and creates those it lacks, so a bare
// object named UIRoot works too and a second Bind adds nothing.
void UIRoot::Bind() {
    engine::Object* self = GetObject();
    Canvas = self->GetComponent<engine::Canvas>();
    if (!Canvas) Canvas = self->AddComponent<engine::Canvas>();
    CanvasScaler = self->GetComponent<engine::CanvasScaler>();
    if (!CanvasScaler) CanvasScaler = self->AddComponent<engine::CanvasScaler>();
    GraphicRaycaster = self->GetComponent<engine::GraphicRaycaster>();
    if (!GraphicRaycaster) GraphicRaycaster = self->AddComponent<engine::GraphicRaycaster>();
    UILayerRoot = self->Find("UILayerRoot");
    if (!UILayerRoot) {
        UILayerRoot = self->CreateChild("UILayerRoot");
        UILayerRoot->Transform().Stretch();
    }
    RTPool = self->Find("RTPool");
    if (!RTPool) {
        RTPool = self->CreateChild("RTPool");
        RTPool->SetActive(false);
    }
}

void UIRoot::SetResolution(int width, int height, float matchOnWidthOrHeight) {
    CanvasScaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
    CanvasScaler->SetMatchWidthOrHeight(matchOnWidthOrHeight);
}

engine::Vector2 UIRoot::GetResolution() const {
    return CanvasScaler->ReferenceResolution();
}

float UIRoot::GetMatchOrWidthOrHeight() const {
    return CanvasScaler->MatchWidthOrHeight();
}

engine::Object* UIRoot::FindLayerRoot(UILevel level) const {
    auto it = _layers.find(level);
    return it == _layers.end() ? nullptr : it->second.Get();
}

engine::Object* UIRoot::LayerRoot(UILevel level) {
    if (engine::Object* layer = FindLayerRoot(level)) return layer;
    engine::Object* layer = Build("UILevelLayer", UILayerRoot);
    layer->SetName(std::string("RT") + UILevelName(level) + "Layer");
    layer->Transform().localScale = {1, 1, 1};
    layer->Transform().Stretch();
    _layers[level].Reset(layer);
    return layer;
}

void UIRoot::SetLevelOfPanel(UILevel level, UIPanel* panel) {
    engine::Object* layer = LayerRoot(level);
    std::int32_t highest = 0;
    // Read before the panel is moved into the layer, so a canvas of its own does not count.
    for (engine::Object* child : layer->Children())
        if (auto* canvas = child->GetComponent<engine::Canvas>())
            highest = std::max(highest, canvas->SortingOrder());
    engine::Object* object = panel->GetObject();
    object->SetParent(layer, false);
    // The panel keeps its template's canvas and order, and its Layer stays 0.
    if (object->GetComponent<engine::Canvas>()) return;
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // In an empty PopUI layer this gives max(0, 2000) + 10 = 2010, and the next panel gets 2020.
    std::int32_t order = std::max(highest, static_cast<std::int32_t>(level) * 1000) + 10;
    canvas->SetSortingOrder(order);
    object->AddComponent<engine::GraphicRaycaster>();
    panel->SetLayer(order);
}

// Without this, a Panel layer that never empties would climb by 10 at a time as panels come and
// go, and at last reach 1000, where NavigationBar starts.
void UIRoot::ForceResetAllSortingLayer() {
    engine::Object* layer = FindLayerRoot(UILevel::Panel);
    if (!layer) return;
    // Panels already closed (destroyed at the end of the frame) no longer count.
    auto gone = [](engine::Object* child) {
        auto* panel = child->GetComponent<UIPanel>();
        return child->IsDestroyed() || (panel && panel->IsClosed());
    };
    std::int32_t lowest = INT32_MAX;
    for (engine::Object* child : layer->Children())
        if (auto* canvas = child->GetComponent<engine::Canvas>(); canvas && !gone(child))
            lowest = std::min(lowest, canvas->SortingOrder());
    // Nothing to do when no live canvas is left or the lowest already sits at 10.
    if (lowest == INT32_MAX || lowest == 10) return;
    // The whole layer moves by one amount, so order and gaps stay: with 20 and 40 left, delta is
    // -10 and they become 10 and 30.
    std::int32_t delta = 10 - lowest;
    for (engine::Object* child : layer->Children()) {
        if (gone(child)) continue;
        if (auto* panel = child->GetComponent<UIPanel>()) {
            // This also moves the canvases and particles inside the panel; a bare canvas below has
            // only its own order to move.
            panel->ShiftSortingOrder(delta);
        } else if (auto* canvas = child->GetComponent<engine::Canvas>()) {
            canvas->SetSortingOrder(canvas->SortingOrder() + delta);
        }
    }
}
