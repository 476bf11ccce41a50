/*
 * Asks the player to confirm, has SyncDataManager delete the server account and, on success,
 * clears the local sync data, sends the login-state event and tells the opener. OnOpen wires the
 * buttons and turns the spinner off; OnYes starts the request and finishes the work in its answer.
 * That answer can come after the panel has gone, so it touches the panel only while the life token
 * holds.
 */
#include "online/PanelPopDeleteAccount.h"

#include "core/GEvent.h"
#include "core/SoundUtil.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/SyncDataManager.h"
#include "ui/ToastManager.h"

void PanelPopDeleteAccount::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopDeleteAccount>("PanelPopDeleteAccount");
}

void PanelPopDeleteAccount::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/PanelPopBase/BtnClose", BtnClose);
    bind("ImgBox/TextDes", TextDes);
    bind("ImgBox/BtnYes", BtnYes);
    bind("ImgBox/BtnCancel", BtnCancel);
    bind("ImgBox/ImgLoading", ImgLoading);
}

void PanelPopDeleteAccount::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopDeleteAccountData>(uiData);
    AccountPopupKit::Listen(BtnYes, [this] { OnYes(); });
    AccountPopupKit::Listen(BtnCancel, [this] {
        _yes = false;
        CloseSelf();
    });
    AccountPopupKit::Listen(BtnClose, [this] {
        SoundUtil::PlaySound("click");
        CloseSelf();
    });
    LoadingState(false);
}

void PanelPopDeleteAccount::OnLanguageChange(const GEvent_Language_Change*) {
    TextTitle->SetText(AccountPopupKit::Upper(AccountPopupKit::Text("login_delete_account_title")));
    TextDes->SetText(AccountPopupKit::Text("login_delete_account_Des"));
    AccountPopupKit::Label(BtnYes, "common_yes");
    AccountPopupKit::Label(BtnCancel, "common_cancel");
}

void PanelPopDeleteAccount::LoadingState(bool on) {
    _spinner.LoadingState(ImgLoading, on);
}

// The image's active flag is the loading state; a null image, as after ClearUIComponents, counts
// as not loading.
bool PanelPopDeleteAccount::Loading() const {
    return ImgLoading && ImgLoading->ActiveSelf();
}

void PanelPopDeleteAccount::OnYes() {
    SoundUtil::PlaySound("click");
    LoadingState(true);
    auto life = LifeOf();
    // The data outlives a close on the way, so the opener still hears of a deletion.
    auto data = _data;
    SyncDataManager::Instance().DeleteServerUser([this, life, data](bool success) {
        bool alive = !life.expired();
        // A failure leaves the panel open for another try; the toast shows even when the panel has
        // gone.
        if (!success) {
            if (alive) LoadingState(false);
            ToastManager::Instance().ShowToast("login_fail");
            return;
        }
        if (alive) {
            _yes = true;
            LoadingState(false);
        }
        // The server account is gone by now, so this runs even without the panel. The local data
        // is cleared before the event and the callback go out.
        SyncDataManager::Instance().CleanSyncUserData();
        engine::EventBus::Global().Send(GEvent_Login_Third_Part_Logined_State_Changed{});
        if (data && data->callBack) data->callBack(true);
        // The event or the callback may have begun a close already.
        if (alive && !IsClosing()) CloseSelf();
    });
}

void PanelPopDeleteAccount::ClearUIComponents() {
    _spinner.LoadingState(nullptr, false);
    _data.reset();
    mUIData.reset();
    TextTitle = TextDes = nullptr;
    BtnYes = BtnCancel = BtnClose = nullptr;
    ImgLoading = nullptr;
}
