// ads/PanelPopPersonalize.h: one toggle for personalised ads and a save button that passes the answer to the
// ad plugin and keeps it.
#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class PanelPopPersonalizeData : public UIPanelData {
public:
    bool FromGdpr = false;
    std::function<void()> action;
};

class PanelPopPersonalize : public UIPanel {
public:
    static void RegisterTemplateComponents();

    bool GDPR = true;
    engine::Toggle* ToggleAllow = nullptr;
    engine::Object* Content = nullptr;
    // Until the common buttons arrive these are plain buttons.
    engine::Button* BtnSave = nullptr;
    engine::Button* BtnBack = nullptr;

    void BindChildren(engine::ChildBinding& bind);

    // Not bound by the popup: the save without the action, closing the notice itself when opened from it.
    void OnBtnSaveClick();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnSave();
    engine::Routine RebuildContent();

    std::shared_ptr<PanelPopPersonalizeData> _data;
};
