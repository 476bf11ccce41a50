// ui/PanelPopUpdate.h: announces a newer version with a link to the store page; a forced update cannot be
// dismissed.
#pragma once
#include "ads/FirebaseService.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
class PanelPopBase;
class TextBase;

class PanelPopUpdateData : public UIPanelData {
public:
    FirebaseService::FirebaseUpdateInfo FirebaseUpdateInfo;
};

class PanelPopUpdate : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    TextBase* TextDes = nullptr;
    BtnCommon* BtnUpdate = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    std::shared_ptr<PanelPopUpdateData> _data;
};
