// ui/PanelPopSetting.h: the settings list: sound and music switches, and rows that open feedback, about,
// rating, privacy, the analytics viewer and notifications.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/RowCells.h"
#include "ui/framework/UIPanel.h"

class PanelPopBase;

class PanelPopSettingData : public UIPanelData {};

class PanelPopSetting : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    CellSetting *CellSound = nullptr, *CellMusic = nullptr, *CellFeedback = nullptr, *CellAbout = nullptr,
                *CellRate = nullptr, *CellPrivacy = nullptr, *CellAnalytic = nullptr,
                *CellNotification = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;
};
