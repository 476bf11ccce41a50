/*
 * Presents an update notice whose wording and dismissibility come from the data passed in. The
 * update button opens the store page but leaves the popup open, and the close button is visible
 * only if the data allows it. Title and button label are set in OnLanguageChange.
 */
#include "ui/PanelPopUpdate.h"

#include "core/GameConfig.h"
#include "core/SoundUtil.h"
#include "platform/links/LinkOpener.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"

void PanelPopUpdate::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/TextDes", TextDes);
    bind("PanelBase/ImgBaseUI/BtnUpdate", BtnUpdate);
}

void PanelPopUpdate::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopUpdateData>(uiData);
    PanelPopTool::OnClose(PopBase, [this] {
        SoundUtil::PlaySound("click");
        CloseSelf();
    });
    BtnUpdate->Btn->onClick.RemoveAllListeners();
    BtnUpdate->Btn->onClick.AddListener([] { platform::LinkOpener::Current()->Open(GameConfig::URL_Store); });
    // The data is read without a null test, so the opener must supply a PanelPopUpdateData.
    PanelPopTool::ShowClose(PopBase, _data->FirebaseUpdateInfo.CanClose);
    // This text is used as it stands, not looked up by key, so a change of language does not alter
    // it.
    TextDes->SetText(_data->FirebaseUpdateInfo.UpdateText);
}

void PanelPopUpdate::OnLanguageChange(const GEvent_Language_Change*) {
    PanelPopTool::SetTitle(PopBase, "common_upgrade", true);
    UIExtension::LocalizationText(*BtnUpdate->TextTitle, "common_upgrade");
}

void PanelPopUpdate::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    PopBase = nullptr;
    TextDes = nullptr;
    BtnUpdate = nullptr;
}
