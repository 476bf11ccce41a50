// ui/PanelPopPrivacy.h: the privacy notice with its two links; confirming it is remembered.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
class PanelPopBase;
class TextBase;

class PanelPopPrivacyData : public UIPanelData {};

class PanelPopPrivacy : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    TextBase* TextContent = nullptr;
    // Kept as plain objects: the text and the button on each link are looked up by path when the
    // panel opens.
    engine::Object* TextTerm = nullptr;
    engine::Object* TextPrivacy = nullptr;
    BtnCommon* BtnSure = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    // Drops the data and every bound pointer, so BindChildren must run again before the members
    // are used.
    void ClearUIComponents() override;
};
