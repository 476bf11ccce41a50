// puzzle/PanelPopSideInfo.h: the intro of a newly reached side level: its mode's icon and text over a slowly
// turning light, closed by its start button.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class BtnCommon;

class PanelPopSideInfoData : public UIPanelData {};

class PanelPopSideInfo : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);
    void InitUI();

    // Degrees per second the light turns.
    float _aniSpeed = 10;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;
    void Update() override;

private:
    using UIPanel::InitUI;
    void OnBtnStart();

    std::shared_ptr<PanelPopSideInfoData> _data;
    engine::Text* _textTitle = nullptr;
    engine::Text* _textMode = nullptr;
    engine::Object* _imgCenter = nullptr;
    engine::Image* _imgIcon = nullptr;
    BtnCommon* _btnStart = nullptr;
};
