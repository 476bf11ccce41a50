// ui/framework/UIPanel.h: the base of every screen and popup: its template settings, its hooks, and the
// show, hide and focus steps the framework runs on it.
//
// A panel class derives from UIPanel, is made from the view template of its own name (data/views/<Name>.json,
// which lists the class as a component), and pairs with a data class <Name>Data:
//
//   class PanelPopRate : public UIPanel {
//   protected:
//       void OnOpen(const UIDataPtr& uiData) override { _data = TakeData<PanelPopRateData>(uiData); ... }
//       void OnClose() override {}
//   };
//   Tarvik::OpenPanel<PanelPopRate>(UILevel::PopUI, std::make_shared<PanelPopRateData>());
//   Tarvik::ClosePanel<PanelPopRate>();   // or CloseSelf() from inside
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/resources/ResLoader.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UILevel.h"
#include "ui/framework/UIPanelData.h"

namespace engine {
class CanvasGroup;
}
class GEvent_Language_Change;

enum class RendererType : std::int32_t { Partical = 0, Canvas = 1 };

// An object inside a panel template whose canvas or particles sort at the panel's order plus an offset.
struct SortingOrderObjectSettingData {
    engine::Handle<engine::Object> Object;
    ::RendererType RendererType = ::RendererType::Canvas;
    std::int32_t SortingOrder = 0;
};

// What a panel was opened with.
struct PanelInfo {
    UIDataPtr UIData;
    UILevel Level = UILevel::Panel;
    std::string AssetBundleName;
    std::string GameObjName;
    std::string PanelType;
};

class UIPanel : public engine::Component {
public:
    enum class AnimationType : std::int32_t {
        None = 0,
        Panel = 1,
        PanelRightHide = 2,
        PanelPop = 3,
        PanelPopRightHide = 4
    };

    // Template settings.
    AnimationType ShowAniType = AnimationType::None;
    AnimationType HideAniType = AnimationType::None;
    bool UseAnimation = false;
    bool ShowTopBar = false;
    bool IsPanelPop = true;
    std::vector<SortingOrderObjectSettingData> SortingOrderObjectSettingDataArray;

    // Run once when the panel has finished closing, before OnClose.
    std::function<void()> OnClosedAction;
    std::function<void()> OnGetFocusAction;
    std::function<void()> OnLossFocusAction;

    UIDataPtr mUIData;
    engine::Handle<engine::Object> UIBase;            // "PanelBase/ImgBaseUI", when the template has it
    engine::Handle<engine::CanvasGroup> CanvasGroup;  // made on UIBase by the show animation

    const std::shared_ptr<engine::ResLoader>& Loader() const { return _loader; }
    void SetLoader(std::shared_ptr<engine::ResLoader> loader) { _loader = std::move(loader); }
    const PanelInfo& Info() const { return _info; }
    void SetInfo(PanelInfo info) { _info = std::move(info); }
    // The order of the canvas the framework gave the panel; 0 when the template brings its own canvas.
    std::int32_t Layer() const { return _layer; }
    void SetLayer(std::int32_t layer) {
        _layer = layer;
        _sortingBase = layer;
    }

    // Framework steps.
    virtual void Init(const UIDataPtr& uiData);
    virtual void Open(const UIDataPtr& uiData);
    // Activates the object, then OnShow.
    virtual void Show();
    // Focus leaves at once; the hide animation runs and then the close callback.
    virtual void Close(bool destroyed);

    void CloseSelf();
    void OnClosed(std::function<void()> onPanelClosed) { OnClosedAction = std::move(onPanelClosed); }
    void SetSortingLayer();
    void OnGetFocus();
    void OnLossFocus();
    void ShowAnimation();
    void HideAnimation(std::function<void()> callback);
    // Moves the panel's own canvas and every canvas and particle system of its sorting entries by `delta`.
    void ShiftSortingOrder(std::int32_t delta);
    // The close has begun (the panel left the table) / has finished (the object goes at the end of the
    // frame).
    bool IsClosing() const { return _closing; }
    bool IsClosed() const { return _closed; }

    // Reads the template settings of the base ("UseAnimation", "ShowTopBar", "IsPanelPop", "ShowAniType",
    // "HideAniType", "SortingOrderObjectSettingDataArray": [{"Object": path, "RendererType": 0|1,
    // "SortingOrder": n}]). A panel class with settings of its own overrides it and calls the base.
    virtual void ApplyTemplate(const nlohmann::json& settings, engine::ViewContext& context);
    virtual void WriteTemplate(nlohmann::json& out, const engine::ViewContext& context) const;

    // Registers a panel class with the view templates under its class name, once.
    template <class T>
    static void Register(const std::string& name) {
        if (const auto* entry = engine::ComponentRegistry::Find(name); entry && entry->type == typeid(T))
            return;
        engine::ComponentRegistry::Register<T>(
            name, [](T& p, const nlohmann::json& j, engine::ViewContext& ctx) { p.ApplyTemplate(j, ctx); },
            [](const T& p, nlohmann::json& j, const engine::ViewContext& ctx) { p.WriteTemplate(j, ctx); });
    }

protected:
    // Hooks, in the order the framework calls them.
    virtual void InitUI(const UIDataPtr&) {}
    virtual void RegisterUIEvent() {}
    virtual void OnInit(const UIDataPtr&) {}
    virtual void OnShow() {}
    virtual void OnOpen(const UIDataPtr&) {}
    // Called with null at every open, and with the message when the language changes.
    virtual void OnLanguageChange(const GEvent_Language_Change*) {}
    virtual void OnClose() = 0;
    virtual void ClearUIComponents() {}
    virtual void ShowAnimationStart() {}
    // The base hands focus down: the panel second newest loses it. Overrides call the base first.
    virtual void ShowAnimationComplete();
    virtual void HideAnimationStart() {}
    // The base gives focus to the newest panel left.
    virtual void HideAnimationComplete();
    virtual void OnBeforeDestroy() { ClearUIComponents(); }

    void OnDestroy() override;

    // The data given when it is of class D (or derived), else a new default D; stored in mUIData.
    template <class D>
    std::shared_ptr<D> TakeData(const UIDataPtr& uiData) {
        auto data = std::dynamic_pointer_cast<D>(uiData);
        if (!data) data = std::make_shared<D>();
        mUIData = data;
        return data;
    }

private:
    void CloseCallback();
    void KillShowTweens();

    std::shared_ptr<engine::ResLoader> _loader;
    PanelInfo _info;
    std::int32_t _layer = 0;
    // What the sorting entries add their offsets to: `_layer`, moved along when the layer is renumbered.
    std::int32_t _sortingBase = 0;
    bool _closing = false;
    bool _closed = false;
    engine::Tween _showAlpha, _showScale, _hideAlpha, _hideScale;
};
