// ads/PanelPopGDPR.h: the consent notice: accepting (or closing) gives consent; "more" leads to the
// personalise popup.
#pragma once
#include "engine/core/Routine.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
}

class PanelPopGDPRData : public UIPanelData {};

class PanelPopGDPR : public UIPanel {
public:
    static void RegisterTemplateComponents();

    // Until the common buttons arrive these are plain buttons.
    engine::Button* BtnAccept = nullptr;
    engine::Button* BtnMore = nullptr;
    engine::Button* BtnClose = nullptr;  // the frame's close button

    void BindChildren(engine::ChildBinding& bind);

    void CloseFromOutSide();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnAccept();
    void OnMore();

    std::shared_ptr<PanelPopGDPRData> _data;
};
