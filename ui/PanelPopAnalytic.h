// ui/PanelPopAnalytic.h: which analytics events this device has logged: the necessary ones (red while
// missing), those not logged and those logged, with the share logged.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine
class PanelPopBase;

class PanelPopAnalyticData : public UIPanelData {};

class PanelPopAnalytic : public UIPanel {
public:
    static constexpr const char* _cell = "textbase";

    PanelPopBase* PopBase = nullptr;
    engine::ScrollRect *ScrollNecessary = nullptr, *ScrollUnLog = nullptr, *ScrollLogged = nullptr;
    engine::Text* TextProgress = nullptr;
    engine::Button* BtnClear = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void AddRow(engine::ScrollRect* list, const std::string& name, bool red);
};
