// puzzle/PanelPopDifSelect.h: the choice of a normal level's difficulty (Normal, Hard, Expert). No flow opens
// it; its start button closes the level list and itself.
#pragma once
#include <cstdint>
#include <memory>

#include "core/LevelData.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine
class BtnCommon;

class PanelPopDifSelectData : public UIPanelData {
public:
    // Key into the normal level dictionary, not the side one.
    std::int32_t LevelIndex = 0;
};

class PanelPopDifSelect : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    // Follows the toggles from OnOpen on; a tap changes it at once, without waiting for the start
    // button.
    std::int32_t SelectDifIndex() const { return _selectDifIndex; }
    // Null when the level was not found, and again after the components are cleared, so check it
    // before use.
    const std::shared_ptr<LevelData>& Level() const { return tLevel; }
    // Null for an index outside 0 to 2, and for each index before binding and after clearing.
    engine::Toggle* ToggleOf(std::int32_t difficulty) const;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    // Receives both the on and the off events of a toggle; only an on event moves the selection.
    void OnToggle(std::int32_t difficulty, bool on);
    void OnBtnStart();

    std::shared_ptr<PanelPopDifSelectData> _data;
    std::int32_t _selectDifIndex = 0;
    std::shared_ptr<LevelData> tLevel;

    engine::Text* _textTitle = nullptr;
    engine::Button* _btnClose = nullptr;
    engine::Toggle* Toggle_N = nullptr;
    engine::Toggle* Toggle_H = nullptr;
    engine::Toggle* Toggle_E = nullptr;
    engine::Text* TextTitle_N = nullptr;
    engine::Text* TextTitle_H = nullptr;
    engine::Text* TextTitle_E = nullptr;
    BtnCommon* BtnStartGame = nullptr;
};
