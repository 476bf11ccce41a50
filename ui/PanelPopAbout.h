// ui/PanelPopAbout.h: the app's name and version, the terms and privacy links, the consent settings and the
// store link; taps on the title, the icon and the name spell the code that turns the test mode on.
#pragma once
#include <string>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
}
class BtnCommon;
class PanelPopBase;
class TextBase;

class PanelPopAboutData : public UIPanelData {};

class PanelPopAbout : public UIPanel {
public:
    static constexpr const char* CheatToast = "测试用作弊器已开启";

    PanelPopBase* PopBase = nullptr;
    engine::Button* BtnTitle = nullptr;
    engine::Button* BtnIcon = nullptr;
    engine::Button* BtnAppName = nullptr;
    engine::Button* BtnShare = nullptr;
    TextBase* TextContent = nullptr;
    engine::Button* BtnTerm = nullptr;
    TextBase* TextTerm = nullptr;
    engine::Button* BtnPrivacy = nullptr;
    TextBase* TextPrivacy = nullptr;
    engine::Button* BtnPrivacySetting = nullptr;
    TextBase* TextPrivacySetting = nullptr;
    BtnCommon* BtnUpgrade = nullptr;
    TextBase* TextVersion = nullptr;

    const std::string& Key() const { return _key; }
    // A tap on one of the three targets: 'A' title, 'B' icon, 'C' app name (which then checks the code).
    void OnTap(char target);
    // The entered taps match a code of eight letters over A, B and C; an empty code matches nothing.
    static bool IsCheatCode(const std::string& key, const std::string& code);

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    std::string _key;
    bool _coinWasShown = false;
};
