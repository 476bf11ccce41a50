/*
 * Runs a panel's life. Init binds the frame and runs OnInit; each Open sorts the inner canvases,
 * takes focus, runs the hooks and starts the show animation; Close gives focus up, plays the hide
 * animation and ends in CloseCallback, which destroys the object. _closing marks the start of a
 * close and _closed its end: Open stops on the first, and UIRoot's renumbering skips panels with
 * the second. The template settings that steer sorting and animation are read and written by the
 * last two methods.
 */
#include "ui/framework/UIPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/Tarvik.h"
#include "ui/framework/UIEvents.h"

namespace {

constexpr double AnimationSeconds = 0.3;
constexpr float AnimationScale = 1.3f;

void SetParticleOrders(engine::Object* object, std::int32_t order) {
    std::vector<engine::ParticleSystem*> systems;
    object->GetComponentsInChildren<engine::ParticleSystem>(systems, true);
    for (auto* p : systems) p->sortingOrder = order;
}

}  // namespace

// CreateUI calls this for a new panel and a reopen skips it, so the subscription is not made
// twice. Open leaves mUIData alone; TakeData is what replaces it with the data of a later open.
void UIPanel::Init(const UIDataPtr& uiData) {
    UIBase.Reset(GetObject()->Find("PanelBase/ImgBaseUI"));
    mUIData = uiData;
    engine::EventBus::Global().Subscribe<GEvent_Language_Change>(
        this, [this](const GEvent_Language_Change& e) { OnLanguageChange(&e); });
    OnInit(uiData);
}

void UIPanel::Open(const UIDataPtr& uiData) {
    // Each step may close the panel (a hook or a focus listener calling CloseSelf); the open stops there.
    SetSortingLayer();
    OnGetFocus();
    if (_closing) return;
    OnOpen(uiData);
    if (_closing) return;
    OnLanguageChange(nullptr);
    if (_closing) return;
    ShowAnimation();
}

void UIPanel::Show() {
    GetObject()->SetActive(true);
    OnShow();
}

void UIPanel::Close(bool) {
    // Set before the focus hooks run, so an Open that is under way further up the call stack stops
    // at its next check.
    _closing = true;
    OnLossFocus();
    HideAnimation([this] { CloseCallback(); });
}

void UIPanel::CloseSelf() {
    Tarvik::ClosePanel(GetObject()->Name());
}

// Orders are computed from _sortingBase each time, not added to the old ones, so repeated calls
// give the same result: base 2010 with offset 5 gives 2015. An entry whose object is gone, or a
// canvas entry without a canvas, is skipped.
void UIPanel::SetSortingLayer() {
    for (const auto& entry : SortingOrderObjectSettingDataArray) {
        engine::Object* object = entry.Object.Get();
        if (!object) continue;
        std::int32_t order = _sortingBase + entry.SortingOrder;
        if (entry.RendererType == RendererType::Canvas) {
            if (auto* canvas = object->GetComponent<engine::Canvas>()) {
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(order);
            }
        } else {
            SetParticleOrders(object, order);
        }
    }
}

void UIPanel::ShiftSortingOrder(std::int32_t delta) {
    if (delta == 0) return;
    if (auto* canvas = GetObject()->GetComponent<engine::Canvas>())
        canvas->SetSortingOrder(canvas->SortingOrder() + delta);
    // A _layer of 0 means the template brought its own canvas, and it must stay 0; _sortingBase
    // moves in both cases. With delta -20, a panel at 30 goes to 10 and its entry with offset 5
    // goes from 35 to 15.
    if (_layer != 0) _layer += delta;
    _sortingBase += delta;
    SetSortingLayer();
}

void UIPanel::OnGetFocus() {
    engine::EventBus::Global().Send(GEvent_Panel_Focus_Change{true});
    if (OnGetFocusAction) OnGetFocusAction();
}

void UIPanel::OnLossFocus() {
    engine::EventBus::Global().Send(GEvent_Panel_Focus_Change{false});
    if (OnLossFocusAction) OnLossFocusAction();
}

void UIPanel::ShowAnimation() {
    engine::Object* base = UIBase.Get();
    // Without the frame there is nothing to animate; the panel shows at once as if animation were off.
    if (!UseAnimation || !base) {
        // On this path both hooks run inside Open, before OpenUI calls Show and OnShow runs.
        ShowAnimationStart();
        ShowAnimationComplete();
        return;
    }
    // A reopen can come while the last show still plays; two sets of tweens would then drive the
    // same alpha and scale.
    KillShowTweens();
    auto* group = base->GetComponent<engine::CanvasGroup>();
    if (!group) group = base->AddComponent<engine::CanvasGroup>();
    CanvasGroup.Reset(group);
    group->SetAlpha(0);
    _showAlpha = engine::Tweens::To<float>([group] { return group->GetAlpha(); },
                                           [group](float a) { group->SetAlpha(a); }, 1.0f, AnimationSeconds)
                     .SetEase(engine::Ease::OutQuart)
                     .SetUnscaledTime()
                     .SetTarget(group);
    base->Transform().localScale = {AnimationScale, AnimationScale, AnimationScale};
    // The scale tween alone reports start and end; the alpha tween has the same length and carries
    // no callback.
    _showScale = engine::Tweens::Scale(base->Transform(), 1.0f, AnimationSeconds)
                     .SetEase(engine::Ease::OutBack)
                     .SetUnscaledTime()
                     .OnStart([this] { ShowAnimationStart(); })
                     .OnComplete([this] { ShowAnimationComplete(); });
}

void UIPanel::HideAnimation(std::function<void()> callback) {
    // A close during the show ends the show: its completion would hand focus down after the panel left.
    KillShowTweens();
    engine::Object* base = UIBase.Get();
    auto* group = CanvasGroup.Get();
    if (!UseAnimation || !base) {
        HideAnimationStart();
        // On a close the callback is CloseCallback, so the panel is fully closed before
        // HideAnimationComplete passes focus to the newest one left.
        if (callback) callback();
        HideAnimationComplete();
        return;
    }
    HideAnimationStart();
    if (!group) {
        group = base->AddComponent<engine::CanvasGroup>();
        CanvasGroup.Reset(group);
    }
    // No starting value is set, unlike in the show, so a close halfway through the show fades from
    // the alpha reached so far.
    _hideAlpha = engine::Tweens::To<float>([group] { return group->GetAlpha(); },
                                           [group](float a) { group->SetAlpha(a); }, 0.0f, AnimationSeconds)
                     .SetEase(engine::Ease::OutQuart)
                     .SetUnscaledTime()
                     .SetTarget(group);
    _hideScale = engine::Tweens::Scale(base->Transform(), AnimationScale, AnimationSeconds)
                     .SetEase(engine::Ease::InBack)
                     .SetUnscaledTime()
                     .OnComplete([this, callback = std::move(callback)] {
                         if (callback) callback();
                         HideAnimationComplete();
                     });
}

void UIPanel::KillShowTweens() {
    _showAlpha.Kill();
    _showScale.Kill();
}

void UIPanel::ShowAnimationComplete() {
    if (UIPanel* below = Tarvik::GetLastButIndexPanel(1)) below->OnLossFocus();
}

void UIPanel::HideAnimationComplete() {
    // CloseUI has already removed the closing panel from the table, so index 0 is another panel,
    // or null when none is left.
    if (UIPanel* newest = Tarvik::GetLastButIndexPanel(0)) newest->OnGetFocus();
}

void UIPanel::CloseCallback() {
    // TakeData may have replaced the data given at opening; the info keeps the last object after
    // mUIData is reset below.
    _info.UIData = mUIData;
    if (OnClosedAction) {
        // Cleared before it runs, so it runs once even when it closes or reopens panels itself.
        auto action = std::move(OnClosedAction);
        OnClosedAction = nullptr;
        action();
    }
    engine::World::Current().Destroy(GetObject());
    // The object lives until the end of the frame, so members stay usable here. The flag must be
    // set before the renumbering at the end, which would otherwise count this panel's canvas.
    _closed = true;
    if (_loader) {
        _loader->UnloadAll();
        _loader.reset();
    }
    // Runs while mUIData is still set, so the hook can read it.
    OnClose();
    mUIData.reset();
    Tarvik::ForceResetAllSortingLayer();
}

void UIPanel::OnDestroy() {
    // Also needed when the object goes without a close: the show tweens hold this and a raw
    // CanvasGroup pointer.
    KillShowTweens();
    OnBeforeDestroy();
}

void UIPanel::ApplyTemplate(const nlohmann::json& j, engine::ViewContext& context) {
    // A wrongly typed setting is a template error, reported through the context like the engine's own.
    auto flag = [&](const char* key, bool& field) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean())
            field = j[key].get<bool>();
        else
            context.Fail(std::string(key) + " is not true or false");
    };
    auto number = [&](const nlohmann::json& from, const char* key, int& field) {
        if (!from.contains(key)) return;
        if (from[key].is_number_integer())
            field = from[key].get<int>();
        else
            context.Fail(std::string(key) + " is not an integer");
    };
    // Both start from the current values, so a missing or mistyped key leaves the setting as it
    // was.
    int showType = static_cast<int>(ShowAniType), hideType = static_cast<int>(HideAniType);
    number(j, "ShowAniType", showType);
    number(j, "HideAniType", hideType);
    ShowAniType = static_cast<AnimationType>(showType);
    HideAniType = static_cast<AnimationType>(hideType);
    flag("UseAnimation", UseAnimation);
    flag("ShowTopBar", ShowTopBar);
    flag("IsPanelPop", IsPanelPop);
    if (!j.contains("SortingOrderObjectSettingDataArray")) return;
    const auto& entries = j["SortingOrderObjectSettingDataArray"];
    if (!entries.is_array()) {
        context.Fail("SortingOrderObjectSettingDataArray is not a list");
        return;
    }
    // Cleared only once a real list is there; a missing key or a wrong type keeps the entries
    // already held.
    SortingOrderObjectSettingDataArray.clear();
    for (const auto& e : entries) {
        // A bad entry is reported and left out, and the rest of the list is still read.
        if (!e.is_object() || !e.contains("Object") || !e["Object"].is_string()) {
            context.Fail("a SortingOrderObjectSettingDataArray entry names no Object");
            continue;
        }
        SortingOrderObjectSettingData data;
        data.Object.Reset(context.Resolve(e["Object"].get<std::string>()));
        int renderer = static_cast<int>(RendererType::Canvas), order = 0;
        number(e, "RendererType", renderer);
        number(e, "SortingOrder", order);
        data.RendererType = static_cast<RendererType>(renderer);
        data.SortingOrder = order;
        SortingOrderObjectSettingDataArray.push_back(data);
    }
}

// Uses the same keys and number forms that ApplyTemplate reads, so the two must change together.
void UIPanel::WriteTemplate(nlohmann::json& j, const engine::ViewContext& context) const {
    j["ShowAniType"] = static_cast<int>(ShowAniType);
    j["HideAniType"] = static_cast<int>(HideAniType);
    j["UseAnimation"] = UseAnimation;
    j["ShowTopBar"] = ShowTopBar;
    j["IsPanelPop"] = IsPanelPop;
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& e : SortingOrderObjectSettingDataArray)
        entries.push_back({{"Object", context.PathOf(e.Object.Get())},
                           {"RendererType", static_cast<int>(e.RendererType)},
                           {"SortingOrder", e.SortingOrder}});
    j["SortingOrderObjectSettingDataArray"] = entries;
}
