// online/PanelPopLoginInfo.h: the outcome of a login (fromLogin) or the logged-in state with its logout;
// the delete link; in test builds three buttons that download, upload and show the cloud record.
#pragma once
#include <memory>

#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class ChildBinding;
class Image;
class Text;
}  // namespace engine

class PanelPopLoginInfoData : public UIPanelData {
public:
    bool fromLogin = false;
};

class PanelPopLoginInfo : public UIPanel {
public:
    static void RegisterTemplateComponents();

    engine::Text* TextTitle = nullptr;
    engine::Text* TextDes = nullptr;
    engine::Button* BtnOk = nullptr;
    engine::Button* BtnLogout = nullptr;
    engine::Button* TextDeleteAccount = nullptr;
    engine::Button* BtnClose = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Object* TestBtns = nullptr;
    engine::Button* BtnTestUpload = nullptr;
    engine::Button* BtnTestDownload = nullptr;
    engine::Button* BtnTestCheck = nullptr;

    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnLogout();
    void OnDelete();
    // False, with the toast, when nobody is logged in.
    static bool CheckLogin();

    std::shared_ptr<PanelPopLoginInfoData> _data;
};
