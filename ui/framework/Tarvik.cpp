/*
 * A thin static front for UIManager and UIRoot: panels are found and closed by object name, and
 * one full-screen transparent image holds pointer input back while it is enabled. That image is
 * kept in UIManager's PointHolder, so its state is shared by everyone who switches input. UIRoot
 * must exist before an object is placed on it, since its instance is used unchecked.
 */
#include "ui/framework/Tarvik.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace {
// Above every layer: the blocker's canvas sorts at this × 1000.
constexpr int PointHolderLevel = 20000;
}  // namespace

void Tarvik::ClosePanel(std::string_view panelName) {
    PanelSearchKeys keys;
    keys.GameObjName = panelName;
    UIManager::Instance().CloseUI(keys);
}

UIPanel* Tarvik::GetPanel(std::string_view panelName) {
    PanelSearchKeys keys;
    keys.GameObjName = panelName;
    return UIManager::Instance().GetUI(keys);
}

void Tarvik::PlaceOnRoot(engine::Object* object, int level) {
    object->SetParent(UIRoot::Instance()->GetObject(), false);
    // An object that brings its own canvas keeps its sorting; `level` counts just for the canvas
    // added here, where 3 gives order 3000.
    if (object->GetComponent<engine::Canvas>()) return;
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(level * 1000);
    object->AddComponent<engine::GraphicRaycaster>();
}

void Tarvik::InitPointHolder() {
    UIManager& manager = UIManager::Instance();
    if (manager.PointHolder) return;
    engine::Object* object = engine::World::Current().CreateObject("PointHolder");
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor({1, 1, 1, 0});
    // Starts switched off, so input passes until SetPointEnable(false).
    image->SetEnabled(false);
    AddOnRoot(image, PointHolderLevel);
    engine::RectTransform& rt = object->Transform();
    // Anchors from corner to corner with zero offsets make the image fill its parent.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    rt.localScale = {1, 1, 1};
    manager.PointHolder.Reset(image);
}

namespace {
// The blocker, made on first use when start-up has not made it yet.
engine::Image* Blocker() {
    if (!UIManager::Instance().PointHolder) Tarvik::InitPointHolder();
    return UIManager::Instance().PointHolder.Get();
}
}  // namespace

void Tarvik::SetPointEnable(bool enable) {
    Blocker()->SetEnabled(!enable);
}

bool Tarvik::GetPointEnable() {
    engine::Image* image = UIManager::Instance().PointHolder.Get();
    // A blocker not made yet counts as input enabled, and asking does not make one.
    return !image || !image->Enabled();
}

void Tarvik::ClosePointEnable(double openDuration, std::function<void()> callback) {
    engine::Image* image = Blocker();
    SetPointEnable(false);
    image->Delay(
        openDuration,
        [callback = std::move(callback)] {
            // Input comes back before the callback runs, so the callback may block it again.
            // Unscaled time lets the wait end even while the game is paused.
            SetPointEnable(true);
            if (callback) callback();
        },
        engine::TimeKind::Unscaled);
}

UIPanel* Tarvik::GetLastButIndexPanel(std::size_t index) {
    return UIManager::Instance().Table().GetLastButIndex(index);
}

void Tarvik::ForceResetAllSortingLayer() {
    UIRoot::Instance()->ForceResetAllSortingLayer();
}

void Tarvik::CloseAllPanel() {
    UIManager::Instance().CloseAllUI();
}
