/*
 * Runs the menu panel: sound and vibration switches, buttons that open other panels, and a
 * continue button that may start a level. OnOpen takes the data, subscribes to the merge and login
 * events and binds the clicks; OnClose ends the subscriptions and reverses the change to the
 * button bar. A merge event sets the flag that decides whether continuing just closes the menu or
 * also starts the current level.
 */
#include "ui/PanelMenu.h"

#include "core/BrynLog.h"
#include "core/GEnum.h"
#include "core/GEvent.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/NetInfoService.h"
#include "online/PanelPopFeedback.h"
#include "online/PanelPopLogin.h"
#include "online/PanelPopLoginInfo.h"
#include "online/SyncDataManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "puzzle/PanelLevel.h"
#include "ui/BarManager.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopAbout.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/Tarvik.h"

namespace {
constexpr const char* Base = "PanelBase/ImgBaseUI/";

// The button's first child, its "off" mark.
void ShowOffMark(engine::Button* button, bool off) {
    // The mark has to stay ahead of the button's text in the template, since the first child is
    // the one toggled.
    auto children = button->GetObject()->Children();
    if (!children.empty()) children.front()->SetActive(off);
}
}  // namespace

void PanelMenu::BindChildren(engine::ChildBinding& bind) {
    // Puts the shared prefix in front: "Rows/BtnSound" becomes
    // "PanelBase/ImgBaseUI/Rows/BtnSound".
    auto at = [](const char* path) { return std::string(Base) + path; };
    bind(at("ImgGameIcon"), ImgGameIcon);
    bind(at("TextVersion"), TextVersion);
    bind(at("Rows/BtnSound"), BtnSound);
    bind(at("Rows/BtnSound/TextSound"), TextSound);
    bind(at("Rows/BtnVibrate"), BtnVibrate);
    bind(at("Rows/BtnVibrate/TextVibrate"), TextVibrate);
    bind(at("Rows/BtnLevel"), BtnLevel);
    bind(at("Rows/BtnLevel/TextLevel"), TextLevel);
    bind(at("Rows/BtnCloud"), BtnCloud);
    bind(at("Rows/BtnCloud/TextCloud"), TextCloud);
    bind(at("Rows/BtnFeedback"), BtnFeedback);
    bind(at("Rows/BtnFeedback/TextFeedback"), TextFeedback);
    bind(at("Rows/BtnAbout"), BtnAbout);
    bind(at("Rows/BtnAbout/TextAbout"), TextAbout);
    bind(at("BtnContinue"), BtnContinue);
}

void PanelMenu::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelMenuData>(uiData);
    auto& bus = engine::EventBus::Global();
    // Opening again without a close in between must not subscribe twice, or each handler would run
    // twice per event.
    if (_events.empty()) {
        _events.push_back(bus.Subscribe<GEvent_Merge_Data_Complete>(
            this,
            [this](const GEvent_Merge_Data_Complete& e) { _closeToStartNewLevel = e.CloseToStartNewLevel; }));
        _events.push_back(bus.Subscribe<GEvent_Login_Third_Part_Logined_State_Changed>(
            this, [this](const auto&) { ChangeLoginState(); }));
    }
    TextVersion->SetText("v" + NetInfoService::AppVersion());
    PanelPopTool::Rebind(BtnSound, [this] { OnBtnSoundClick(); });
    PanelPopTool::Rebind(BtnVibrate, [this] { OnBtnVibrativeClick(); });
    PanelPopTool::Rebind(BtnLevel, [this] { OnBtnLevelClick(); });
    PanelPopTool::Rebind(BtnCloud, [this] { OnBtnLoginClick(); });
    PanelPopTool::Rebind(BtnFeedback, [this] { OnFeedbackClick(); });
    PanelPopTool::Rebind(BtnAbout, [this] { OnBtnAboutClick(); });
    // The game icon acts as a second continue button.
    PanelPopTool::Rebind(ImgGameIcon, [this] { OnBtnContinueClick(); });
    PanelPopTool::Rebind(BtnContinue->Btn, [this] { OnBtnContinueClick(); });
    // The marks and the cloud icon are set once by hand here, as the events only report later
    // changes.
    RefreshMarks();
    ChangeLoginState();
    // Paired with PopBtnBack in OnClose.
    BarManager::Instance().PopBtnBorrow(UIPanel::AnimationType::None);
}

void PanelMenu::OnLanguageChange(const GEvent_Language_Change*) {
    // The texts are looked up again by key and the event is not read. The version label is left
    // out because it has no translated words.
    UIExtension::LocalizationText(*TextSound, "common_sound");
    UIExtension::LocalizationText(*TextVibrate, "common_vibration");
    UIExtension::LocalizationText(*TextLevel, "common_level_title");
    UIExtension::LocalizationText(*TextCloud, "login_title");
    UIExtension::LocalizationText(*TextFeedback, "feedback_title");
    UIExtension::LocalizationText(*TextAbout, "about_title");
    UIExtension::LocalizationText(*BtnContinue->TextTitle, "common_continue");
}

void PanelMenu::RefreshMarks() {
    ShowOffMark(BtnSound, !StatusUtil::SoundOn());
    ShowOffMark(BtnVibrate, !StatusUtil::VibrateOn());
}

void PanelMenu::ChangeLoginState() {
    // Only the presence of an account matters here; the account types share one icon.
    const bool none =
        SyncDataManager::Instance().GetCurLoginedAccountType() == SyncDataManager::AccountType::None;
    if (auto* image = BtnCloud->GetObject()->GetComponent<engine::Image>())
        image->SetSprite(engine::Resources::LoadSprite(none ? "menu/ic_cloud" : "menu/ic_cloud_ok"));
}

void PanelMenu::OnBtnSoundClick() {
    SoundUtil::PlaySound("click");
    // Without an argument the call reads the setting, with one it stores it, so this line flips
    // it.
    StatusUtil::SoundOn(!StatusUtil::SoundOn());
    RefreshMarks();
}

void PanelMenu::OnBtnVibrativeClick() {
    SoundUtil::PlaySound("click");
    StatusUtil::VibrateOn(!StatusUtil::VibrateOn());
    RefreshMarks();
    // Read after the flip, so the buzz confirms switching on and is absent when switching off.
    if (StatusUtil::VibrateOn()) SoundUtil::Vibrate(50);
}

void PanelMenu::OnBtnLevelClick() {
    SoundUtil::PlaySound("click");
    Tarvik::OpenPanel<PanelLevel>(UILevel::PopUI);
}

void PanelMenu::OnBtnLoginClick() {
    SoundUtil::PlaySound("click");
    // Without an account the login panel opens, otherwise the account's details. There fromLogin
    // is false because the menu opens them, not the login.
    if (SyncDataManager::Instance().GetCurLoginedAccountType() == SyncDataManager::AccountType::None) {
        Tarvik::OpenPanel<PanelPopLogin>(UILevel::PopUI, std::make_shared<PanelPopLoginData>());
        return;
    }
    auto data = std::make_shared<PanelPopLoginInfoData>();
    data->fromLogin = false;
    Tarvik::OpenPanel<PanelPopLoginInfo>(UILevel::PopUI, data);
}

void PanelMenu::OnFeedbackClick() {
    SoundUtil::PlaySound("click");
    Tarvik::OpenPanel<PanelPopFeedback>(UILevel::PopUI);
}

void PanelMenu::OnBtnAboutClick() {
    SoundUtil::PlaySound("click");
    Tarvik::OpenPanel<PanelPopAbout>(UILevel::PopUI);
}

void PanelMenu::OnBtnContinueClick() {
    if (_closeToStartNewLevel)
        CloseToStart();
    else
        CloseSelf();
}

void PanelMenu::CloseToStart() {
    StatusUtil::CurrentGameMode(0);
    std::int64_t index = StatusUtil::CurrentNormalLevelIndex();
    auto& levels = LevelManager::Instance();
    // Level data that is already loaded starts the level at once, without a request.
    if (auto it = levels.NormalLevelDataDic().find(index); it != levels.NormalLevelDataDic().end()) {
        levels.StartGame(it->second, true, [] {});
        CloseSelf();
        return;
    }
    // Taken before the request, so that the callback can tell whether the panel still exists when
    // the answer arrives.
    auto life = LifeOf();
    levels.RequestSpecificLevelDatas(
        0, index,
        [this, life, index](bool success) {
            auto& manager = LevelManager::Instance();
            auto found = manager.NormalLevelDataDic().find(index);
            // Success alone is not enough: the entry is looked up again and must exist, because it
            // is dereferenced to start the game.
            if (success && found != manager.NormalLevelDataDic().end()) {
                manager.StartGame(found->second, true, [] {});
            } else {
                // Stored before the game panel opens, so the setting is already in place by then.
                StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
                Tarvik::OpenPanel<PanelGame>(UILevel::Panel);
            }
            // Only closing needs the panel to be alive; the level or the game panel is opened even
            // if the menu has gone.
            if (!life.expired()) CloseSelf();
        },
        1, true);
}

void PanelMenu::OnClose() {
    // The handlers capture this panel, so they must not outlive it. Clearing the list afterwards
    // also lets the next OnOpen subscribe again.
    for (auto id : _events) engine::EventBus::Global().Unsubscribe(id);
    _events.clear();
    BarManager::Instance().PopBtnBack(UIPanel::AnimationType::None);
}

void PanelMenu::ClearUIComponents() {
    // Covers a teardown without OnClose; after OnClose the list is empty and the loop does
    // nothing.
    for (auto id : _events) engine::EventBus::Global().Unsubscribe(id);
    _events.clear();
    mUIData.reset();
    // Only the pointers are dropped here; the widgets themselves are not destroyed.
    ImgGameIcon = BtnSound = BtnVibrate = BtnLevel = BtnCloud = BtnFeedback = BtnAbout = nullptr;
    TextVersion = TextSound = TextVibrate = TextLevel = TextCloud = TextFeedback = TextAbout = nullptr;
    BtnContinue = nullptr;
}
