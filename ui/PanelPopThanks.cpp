/*
 * Thanks the player and passes control back to whoever opened it. Both the OK button and the
 * frame's close button lead to ClosePanel, so the opener's callback runs whichever is pressed.
 * OnOpen only sets up data and actions; the texts are set in OnLanguageChange, which lets them
 * follow a change of language.
 */
#include "ui/PanelPopThanks.h"

#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"

void PanelPopThanks::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/TextDes", TextDes);
    bind("PanelBase/ImgBaseUI/BtnOK", BtnOK);
}

void PanelPopThanks::OnOpen(const UIDataPtr& uiData) {
    mPrivateData = TakeData<PanelPopThanksData>(uiData);
    BtnOK->Btn->onClick.RemoveAllListeners();
    BtnOK->Btn->onClick.AddListener([this] { ClosePanel(); });
    PanelPopTool::OnClose(PopBase, [this] { ClosePanel(); });
}

void PanelPopThanks::OnLanguageChange(const GEvent_Language_Change*) {
    PanelPopTool::SetTitle(PopBase, "thanks_title", true);
    UIExtension::LocalizationText(*TextDes, "thanks_des");
    UIExtension::LocalizationText(*BtnOK->TextTitle, "common_ok");
}

void PanelPopThanks::ClosePanel() {
    // A second press while the close runs must not call back again.
    if (IsClosing()) return;
    // Both the data and the callback are optional. The callback runs before the close starts, the
    // reverse of PanelPopTool::DelayClose.
    if (mPrivateData && mPrivateData->CallBack) mPrivateData->CallBack();
    CloseSelf();
}

void PanelPopThanks::ClearUIComponents() {
    mPrivateData.reset();
    mUIData.reset();
    PopBase = nullptr;
    TextDes = nullptr;
    BtnOK = nullptr;
}
