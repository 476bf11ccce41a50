// ui/PanelPopCheat.h: the test panel of test builds and the hidden test mode: coins, level jumps, ad and log
// switches, gift-box settings, collections and the analytics viewer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine
class PanelPopBase;

class PanelPopCheatData : public UIPanelData {};

class PanelPopCheat : public UIPanel {
public:
    PanelPopBase* PopBase = nullptr;
    engine::Button *BtnCoin = nullptr, *BtnLevel = nullptr, *BtnExistLevel = nullptr, *BtnAnalytic = nullptr,
                   *BtnAd = nullptr, *BtnLog = nullptr, *BtnAdSwitch = nullptr, *BtnGiftRate = nullptr,
                   *BtnDeleteSave = nullptr, *BtnAdSkip = nullptr, *BtnCollection = nullptr,
                   *BtnSetting = nullptr, *BtnPrivacy = nullptr, *BtnCommonPopup = nullptr;
    engine::InputField *IFCoin = nullptr, *IFLevel = nullptr, *IFGiftRate = nullptr;
    engine::Toggle *ToggleJumpToSide = nullptr, *ToggleGiftProgress = nullptr;
    engine::Text *TextAdSwitch = nullptr, *TextAdSkipSwitch = nullptr;

    std::int32_t LevelNumber() const { return _levelNumber; }
    std::int32_t AddCoin() const { return _addCoin; }
    std::int32_t TRate() const { return _tRate; }
    bool JumpToSide() const { return _jumpToSide; }

    // A whole number written as nothing but an optional sign and digits, within 32 bits.
    static std::optional<std::int32_t> ParseInt(const std::string& text);
    void OnCoinInput(const std::string& text);
    void OnLevelInput(const std::string& text);
    void OnGiftRateInput(const std::string& text);
    void OnJumpToLevel();
    void OnPlayExistLevel();
    void OnJumpSideToggle(bool on);

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void RefreshSwitchLabels();

    std::int32_t _levelNumber = 1;
    std::int32_t _addCoin = 500;
    std::int32_t _tRate = 20;
    bool _jumpToSide = false;
};
