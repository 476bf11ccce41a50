/*
 * Shows one popup with two faces, chosen by fromLogin in the data given at opening: a confirmation
 * with an OK button, or the account view with a logout button. OnOpen picks the buttons and the
 * icon, and OnLanguageChange picks the texts from the same flag, so both depend on _data. Logging
 * out or deleting the account closes the popup. The test buttons call SyncDataManager directly and
 * report through toasts.
 */
#include "online/PanelPopLoginInfo.h"

#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/SoundUtil.h"
#include "core/TestManager.h"
#include "engine/core/Format.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/AccountPopupKit.h"
#include "online/PanelPopDeleteAccount.h"
#include "online/SyncDataManager.h"
#include "ui/ToastManager.h"
#include "ui/framework/Tarvik.h"

namespace {
void Toast(const std::string& text) {
    ToastManager::Instance().ShowToast(text, true);
}
}  // namespace

void PanelPopLoginInfo::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopLoginInfo>("PanelPopLoginInfo");
}

void PanelPopLoginInfo::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/PanelPopBase/BtnClose", BtnClose);
    bind("ImgBox/TextDes", TextDes);
    bind("ImgBox/ImgIcon", ImgIcon);
    bind("ImgBox/BtnOk", BtnOk);
    bind("ImgBox/BtnLogout", BtnLogout);
    bind("ImgBox/TextDeleteAccount", TextDeleteAccount);
    bind("ImgBox/TestBtns", TestBtns);
    bind("ImgBox/TestBtns/BtnTestUpload", BtnTestUpload);
    bind("ImgBox/TestBtns/BtnTestDownload", BtnTestDownload);
    bind("ImgBox/TestBtns/BtnTestCheck", BtnTestCheck);
}

void PanelPopLoginInfo::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopLoginInfoData>(uiData);
    // Exactly one of the two buttons is active. fromLogin is false by default, so data that leaves
    // it unset gives the logout face.
    BtnOk->GetObject()->SetActive(_data->fromLogin);
    BtnLogout->GetObject()->SetActive(!_data->fromLogin);
    ImgIcon->SetSprite(
        engine::Resources::LoadSprite(_data->fromLogin ? "img_data_logined" : "img_data_logout"));
    // Either condition is enough, so cheat mode shows the test buttons outside a test build too.
    TestBtns->SetActive(TestManager::IsTestBuild() || GameConfig::CheatMode);

    AccountPopupKit::Listen(BtnOk, [this] { CloseSelf(); });
    AccountPopupKit::Listen(BtnClose, [this] {
        SoundUtil::PlaySound("click");
        CloseSelf();
    });
    AccountPopupKit::Listen(BtnLogout, [this] { OnLogout(); });
    AccountPopupKit::Listen(TextDeleteAccount, [this] { OnDelete(); });
    // The test lambdas capture nothing, so an answer that arrives after the popup has closed
    // touches no member of it. This one passes merge as true and therefore changes the local
    // progress.
    AccountPopupKit::Listen(BtnTestDownload, [] {
        if (!CheckLogin()) return;
        SyncDataManager::Instance().RequestDataFromServer(
            [](std::shared_ptr<PlayerSyncData> record) { Toast(record ? "下载成功" : "下载失败"); }, true);
    });
    // Sends the local progress as it is, with no download and merge before it as in the login
    // chain.
    AccountPopupKit::Listen(BtnTestUpload, [] {
        if (!CheckLogin()) return;
        SyncDataManager::Instance().UploadLocalDataToServer(
            [](bool success) { Toast(success ? "上传成功" : "上传失败"); });
    });
    // Only looks: merge is false, so the local progress stays untouched. The four lists are shown
    // by their length, so a BoardSkin of {3, 7} appears as 2. An account without a cloud record
    // shows the defaults, such as 0 for HighestLevel and -1 for HighestLevel_Side.
    AccountPopupKit::Listen(BtnTestCheck, [] {
        if (!CheckLogin()) return;
        SyncDataManager::Instance().RequestDataFromServer(
            [](std::shared_ptr<PlayerSyncData> r) {
                if (!r) return Toast("下载失败");
                Toast(engine::Format(
                    "关卡：{0} 支线关卡：{1}\n金币；{2} "
                    "提示：{3}\n壁纸数量：{4}\n相框数量：{5}\n特效数量：{6}"
                    "\n藏品数量：{7}",
                    r->HighestLevel, r->HighestLevel_Side, r->Coin, r->Hint, r->BoardSkin.size(),
                    r->Photoframe.size(), r->Efx.size(), r->Collection.size()));
            },
            false);
    });
}

// Without _data the logout texts are used, which matches the default of fromLogin.
void PanelPopLoginInfo::OnLanguageChange(const GEvent_Language_Change*) {
    bool login = _data && _data->fromLogin;
    TextTitle->SetText(
        AccountPopupKit::Upper(AccountPopupKit::Text(login ? "login_success" : "login_logout")));
    TextDes->SetText(AccountPopupKit::Text(login ? "login_success_des" : "login_logout_des"));
    AccountPopupKit::Label(BtnOk, "common_ok");
    AccountPopupKit::Label(BtnLogout, "login_btn_logout");
    AccountPopupKit::Label(TextDeleteAccount, "login_delete_account");
}

// Keeps the test buttons from sending a request without an account. It is static because their
// lambdas hold no popup.
bool PanelPopLoginInfo::CheckLogin() {
    if (SyncDataManager::Instance().GetCurLoginedAccountType() != SyncDataManager::AccountType::None)
        return true;
    Toast("未登陆");
    return false;
}

void PanelPopLoginInfo::OnLogout() {
    SoundUtil::PlaySound("click");
    // The account is cleared before the event goes out, so listeners that ask for the current
    // account type get None.
    SyncDataManager::Instance().CleanSyncUserData();
    CloseSelf();
    // Nothing after CloseSelf uses a member, and this order should be kept.
    engine::EventBus::Global().Send(GEvent_Login_Third_Part_Logined_State_Changed{});
}

void PanelPopLoginInfo::OnDelete() {
    SoundUtil::PlaySound("click");
    auto life = LifeOf();
    auto data = std::make_shared<PanelPopDeleteAccountData>();
    // The answer can come after this popup has closed, hence the token; IsClosing avoids closing
    // it twice.
    data->callBack = [this, life](bool deleted) {
        if (deleted && !life.expired() && !IsClosing()) CloseSelf();
    };
    Tarvik::OpenPanel<PanelPopDeleteAccount>(UILevel::PopUI, data);
}

void PanelPopLoginInfo::ClearUIComponents() {
    // Both references to the opening data are dropped, so the popup no longer keeps it alive.
    _data.reset();
    mUIData.reset();
    TextTitle = TextDes = nullptr;
    BtnOk = BtnLogout = TextDeleteAccount = BtnClose = BtnTestUpload = BtnTestDownload = BtnTestCheck =
        nullptr;
    ImgIcon = nullptr;
    TestBtns = nullptr;
}
