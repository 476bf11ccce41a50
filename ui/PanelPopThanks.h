// ui/PanelPopThanks.h: thanks the player after a rating with feedback; its opener's callback runs when it
// closes.
#pragma once
#include <functional>
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
class PanelPopBase;
class TextBase;

class PanelPopThanksData : public UIPanelData {
public:
    std::function<void()> CallBack;
};

class PanelPopThanks : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    TextBase* TextDes = nullptr;
    BtnCommon* BtnOK = nullptr;

    void ClosePanel();
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    std::shared_ptr<PanelPopThanksData> mPrivateData;
};
