// ui/PanelPopBarTest.h: test builds only: a popup whose template asks for the top bar and which borrows the
// coin button while it is open, as the menu and the reward popup will; no screen leads to those yet.
#pragma once
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class ChildBinding;
}  // namespace engine

class PanelPopBarTest : public UIPanel {
public:
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override;

private:
    engine::Button* _btnClose = nullptr;
    bool _wired = false;
};
