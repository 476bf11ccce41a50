// ui/PanelMenu.h: the menu over the game screen: version, sound and vibration switches, and the ways to the
// level list, the account popups, feedback and about; it returns to the game by closing, or, after a cloud
// merge that asked for it, by restarting the current normal level.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class BtnCommon;
class TextBase;

class PanelMenuData : public UIPanelData {};

class PanelMenu : public UIPanel {
public:
    static constexpr const char* NAME = "PanelMenu";

    engine::Button* ImgGameIcon = nullptr;
    TextBase* TextVersion = nullptr;
    engine::Button* BtnSound = nullptr;
    TextBase* TextSound = nullptr;
    engine::Button* BtnVibrate = nullptr;
    TextBase* TextVibrate = nullptr;
    engine::Button* BtnLevel = nullptr;
    TextBase* TextLevel = nullptr;
    engine::Button* BtnCloud = nullptr;
    TextBase* TextCloud = nullptr;
    engine::Button* BtnFeedback = nullptr;
    TextBase* TextFeedback = nullptr;
    engine::Button* BtnAbout = nullptr;
    TextBase* TextAbout = nullptr;
    BtnCommon* BtnContinue = nullptr;

    bool CloseToStartNewLevel() const { return _closeToStartNewLevel; }

    void OnBtnSoundClick();
    void OnBtnVibrativeClick();
    void OnBtnLevelClick();
    void OnBtnLoginClick();
    void OnFeedbackClick();
    void OnBtnAboutClick();
    void OnBtnContinueClick();
    void CloseToStart();

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void RefreshMarks();
    void ChangeLoginState();

    bool _closeToStartNewLevel = false;
    std::vector<std::uint64_t> _events;
};
