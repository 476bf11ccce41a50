// ui/PanelPopNotification.h: asks the player to allow notifications. Once the request has started, its
// button closes the popup, and a return to the foreground rebinds it by the answer.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
class PanelPopBase;
class TextBase;

class PanelPopNotificationData : public UIPanelData {};

class PanelPopNotification : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    BtnCommon* BtnNotification = nullptr;
    TextBase* TextContent = nullptr;
    TextBase* TextCoin = nullptr;

    void OnGrantClick();
    // Allowed: closes the popup.
    void GrantSuccess();
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;
    void OnApplicationPause(bool pause) override;

private:
    // From now on the button closes the popup, by way of GrantSuccess when notifications are allowed.
    void BindClose();
};
