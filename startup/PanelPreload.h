// startup/PanelPreload.h: the start screen. While it shows, the update check and the first-launch
// notification request run and push messages start; then the current level opens through the level flow, or
// the game screen in its last-level state when no level can be had.
#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "ui/framework/UIPanel.h"

class PanelPreloadData : public UIPanelData {};

class PanelPreload : public UIPanel {
public:
    bool waitClose = true;

    void StartGameFlow();
    void EndIDFA();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void InitUI(const UIDataPtr&) override {}
    void OnClose() override {}
    void ClearUIComponents() override { _data.reset(); }

private:
    engine::Routine CheckPop(std::function<void()> callBack);
    void CloseAndForget();
    // The cloud sync of a logged-in player (a silent Google sign-in first), then StartGameFlow.
    void SyncThenStart();

    std::shared_ptr<PanelPreloadData> _data;
    std::uint64_t _idfaSubscription = 0;
};
