/*
 * Runs a sign-in as a chain of asynchronous steps: a provider button leads to OnProviderAnswer,
 * then to Bind, Download and Upload, each started only when the one before it succeeded. The chain
 * ends in Succeed, and from Bind on a failure goes to Fail, which drops the stored account again.
 * The steps are static and carry the popup pointer with a weak life token, so they can finish
 * after the popup is gone. The login state itself lives in SyncDataManager; the popup only mirrors
 * it in its buttons.
 */
#include "online/PanelPopLogin.h"

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/AppleLoginService.h"
#include "online/FaceBookLoginService.h"
#include "online/GoogleLoginService.h"
#include "online/PanelPopDeleteAccount.h"
#include "online/PanelPopLoginInfo.h"
#include "puzzle/LevelManager.h"
#include "ui/ToastManager.h"
#include "ui/framework/Tarvik.h"

namespace {
void SendLoginState() {
    engine::EventBus::Global().Send(GEvent_Login_Third_Part_Logined_State_Changed{});
}
}  // namespace

// Registers the two popups opened from here as well, so one call covers all three templates.
void PanelPopLogin::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopLogin>("PanelPopLogin");
    PanelPopLoginInfo::RegisterTemplateComponents();
    PanelPopDeleteAccount::RegisterTemplateComponents();
}

void PanelPopLogin::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/PanelPopBase/BtnClose", BtnClose);
    bind("ImgBox/TextDes", TextDes);
    bind("ImgBox/RTBtnHolder", RTBtnHolder);
    bind("ImgBox/RTBtnHolder/BtnLogin_FB", BtnLogin_FB);
    bind("ImgBox/RTBtnHolder/BtnLogin_Google", BtnLogin_Google);
    bind("ImgBox/RTBtnHolder/BtnLogin_Apple", BtnLogin_Apple);
    bind("ImgBox/BtnLogout", BtnLogout);
    bind("ImgBox/BtnTextDelete", BtnTextDelete);
    bind("ImgBox/ImgLoading", ImgLoading);
}

void PanelPopLogin::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopLoginData>(uiData);
    AccountPopupKit::Listen(BtnClose, [this] {
        SoundUtil::PlaySound("click");
        CloseSelf();
    });
    AccountPopupKit::Listen(BtnLogin_FB, [this] { OnLogin(AccountType::Facebook); });
    AccountPopupKit::Listen(BtnLogin_Google, [this] { OnLogin(AccountType::Google); });
    AccountPopupKit::Listen(BtnLogin_Apple, [this] { OnLogin(AccountType::Apple); });
    AccountPopupKit::Listen(BtnLogout, [this] { OnLogout(); });
    AccountPopupKit::Listen(BtnTextDelete, [this] { OnDelete(); });
    // ShowLoggedIn switches the holder and not the single buttons, so these two settings survive a
    // login or logout while the popup is open.
    BtnLogin_Apple->GetObject()->SetActive(false);
    BtnLogin_Google->GetObject()->SetActive(true);
    // A stored account id decides the first state: with a Google id saved, the provider buttons
    // are hidden and the logout button shows.
    ShowLoggedIn(SyncDataManager::Instance().GetCurLoginedAccountType() != AccountType::None);
    LoadingState(false);
}

void PanelPopLogin::OnLanguageChange(const GEvent_Language_Change*) {
    TextTitle->SetText(AccountPopupKit::Upper(AccountPopupKit::Text("login_title")));
    TextDes->SetText(AccountPopupKit::Text("login_des"));
    AccountPopupKit::Label(BtnLogin_FB, "login_btn_fb");
    AccountPopupKit::Label(BtnLogin_Google, "login_btn_google");
    AccountPopupKit::Label(BtnLogin_Apple, "login_btn_apple");
    AccountPopupKit::Label(BtnLogout, "login_btn_logout");
    AccountPopupKit::Label(BtnTextDelete, "login_delete_account");
}

void PanelPopLogin::ShowLoggedIn(bool loggedIn) {
    RTBtnHolder->SetActive(!loggedIn);
    BtnLogout->GetObject()->SetActive(loggedIn);
}

void PanelPopLogin::LoadingState(bool on) {
    _spinner.LoadingState(ImgLoading, on);
}

// The spinner object's active flag is the state itself. After ClearUIComponents the pointer is
// null and the answer is false.
bool PanelPopLogin::Loading() const {
    return ImgLoading && ImgLoading->ActiveSelf();
}

// `self` may point to a destroyed popup, so the token has to be tested before the pointer is used.
void PanelPopLogin::Spinner(PanelPopLogin* self, const Life& life, bool on) {
    if (!life.expired()) self->LoadingState(on);
}

void PanelPopLogin::OnLogin(AccountType type) {
    SoundUtil::PlaySound("click");
    // Must run before the provider's login starts, since that is what may take the player out of
    // the app. The hook can be unset, hence the test.
    if (MarkLeaveAppByUser) MarkLeaveAppByUser();
    Life life = LifeOf();
    // The lambda holds `this` but only hands it on to a static step; it is dereferenced later, and
    // only under a valid token.
    auto answer = [this, life, type](bool success) { OnProviderAnswer(this, life, type, success); };
    switch (type) {
        case AccountType::Facebook:
            LoadingState(true);
            FaceBookLoginService::Instance().Login(answer);
            break;
        case AccountType::Google:
            LoadingState(true);
            GoogleLoginService::Instance().Login(answer, false);
            break;
        // No spinner here, unlike the other two providers: OnProviderAnswer turns it on once Apple
        // has answered with success.
        case AccountType::Apple:
            if (auto* apple = AppleLoginService::Instance()) {
                apple->Login(answer);
            } else {
                // A missing service takes the same road as a refused login, so the player still
                // gets the toast and the state event is still sent.
                answer(false);
            }
            break;
        case AccountType::None:
            break;
    }
}

// A positive answer alone is not enough: the provider's service must also report a logged-in user
// before the account is bound. Without an Apple service that check gives false.
void PanelPopLogin::OnProviderAnswer(PanelPopLogin* self, Life life, AccountType type, bool success) {
    if (success) {
        bool loggedIn = type == AccountType::Facebook ? FaceBookLoginService::Instance().IsLoggedIn()
                        : type == AccountType::Google
                            ? GoogleLoginService::Instance().IsLoggedIn()
                            : AppleLoginService::Instance() && AppleLoginService::Instance()->IsLoggedIn();
        if (loggedIn) {
            if (type == AccountType::Apple) Spinner(self, life, true);
            Bind(self, life, type);
        } else {
            BrynLog::StaticLog("Login", "Login Fail");
            Spinner(self, life, false);
        }
    } else {
        ToastManager::Instance().ShowToast("login_fail");
        Spinner(self, life, false);
    }
    // Sent for every outcome and without waiting for the binding, so listeners must not take it as
    // proof that the account is bound or the progress merged.
    SendLoginState();
}

// The account to bind is read from the stored ids, so the provider's id must be saved before this
// step runs.
void PanelPopLogin::Bind(PanelPopLogin* self, Life life, AccountType) {
    auto& sync = SyncDataManager::Instance();
    sync.BindingToken(sync.GetCurLoginedAccountType(), [self, life](bool success, std::int32_t status) {
        if (!success) {
            BrynLog::StaticLog("Login", "bind failed: {0}", status);
            Fail(self, life);
            return;
        }
        Download(self, life);
    });
}

// Merges the cloud record into the local progress. This has to come before Upload, which sends the
// local state: the other way round, the server would receive progress that lacks what it already
// held. A server without a record still yields a default one, so null here means that the request
// failed.
void PanelPopLogin::Download(PanelPopLogin* self, Life life) {
    SyncDataManager::Instance().RequestDataFromServer(
        [self, life](std::shared_ptr<PlayerSyncData> record) {
            if (!record) return Fail(self, life);
            Upload(self, life);
        },
        true);
}

void PanelPopLogin::Upload(PanelPopLogin* self, Life life) {
    SyncDataManager::Instance().UploadLocalDataToServer([self, life](bool success) {
        if (!success) return Fail(self, life);
        Succeed(self, life);
    });
}

// The cleaning does not depend on the popup, so a login that breaks off after closing still ends
// logged out. The buttons need no change, because only Succeed switches them to the logged-in
// state.
void PanelPopLogin::Fail(PanelPopLogin* self, Life life) {
    SyncDataManager::Instance().CleanSyncUserData();
    Spinner(self, life, false);
    ToastManager::Instance().ShowToast("login_fail");
}

void PanelPopLogin::Succeed(PanelPopLogin* self, Life life) {
    auto& sync = SyncDataManager::Instance();
    if (!life.expired()) {
        self->ShowLoggedIn(true);
        self->LoadingState(false);
    }
    engine::EventBus::Global().Send(GEvent_Sync_Data_Success{});
    LevelManager::Instance().RequestSpecificLevelDatas(0, StatusUtil::CurrentNormalLevelIndex(), nullptr, 1,
                                                       true);
    auto info = std::make_shared<PanelPopLoginInfoData>();
    info->fromLogin = true;
    // Opened even when the login popup is already gone, so the player still learns the outcome.
    Tarvik::OpenPanel<PanelPopLoginInfo>(UILevel::PopUI, info);
    AnalyticService::Instance().ThinkingAnalyticsLogin(
        sync.GetAccountUserId(sync.GetCurLoginedAccountType()));
    // The token is tested again because the event and the new panel run other code in between.
    // IsClosing prevents a second close when the player has just closed the popup.
    if (!life.expired() && !self->IsClosing()) self->CloseSelf();
}

// The popup stays open and returns to the provider buttons, so another account can be chosen at
// once.
void PanelPopLogin::OnLogout() {
    SoundUtil::PlaySound("click");
    SyncDataManager::Instance().CleanSyncUserData();
    SendLoginState();
    ShowLoggedIn(false);
}

void PanelPopLogin::OnDelete() {
    SoundUtil::PlaySound("click");
    Life life = LifeOf();
    auto data = std::make_shared<PanelPopDeleteAccountData>();
    // The delete popup may answer after this one was closed, so the token is tested before any
    // member is used. Without a deletion this popup stays open.
    data->callBack = [this, life](bool deleted) {
        if (deleted && !life.expired() && !IsClosing()) CloseSelf();
    };
    Tarvik::OpenPanel<PanelPopDeleteAccount>(UILevel::PopUI, data);
}

void PanelPopLogin::ClearUIComponents() {
    // Stops the spinner before the component pointers are dropped.
    _spinner.LoadingState(nullptr, false);
    _data.reset();
    mUIData.reset();
    TextTitle = TextDes = nullptr;
    RTBtnHolder = ImgLoading = nullptr;
    BtnLogin_FB = BtnLogin_Google = BtnLogin_Apple = BtnLogout = BtnTextDelete = BtnClose = nullptr;
}
