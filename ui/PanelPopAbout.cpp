/*
 * Fills the about popup and answers its buttons. OnOpen sets the texts, hides the coin button and
 * connects the taps; OnClose puts the coin button back as it was. Taps on the title, the icon and
 * the app name go through OnTap, which collects them as letters in _key and has IsCheatCode
 * compare them when the app name is tapped. A match sets GameConfig::CheatMode and announces it on
 * the global event bus.
 */
#include "ui/PanelPopAbout.h"

#include "ads/AdManager.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/SoundUtil.h"
#include "engine/event/EventBus.h"
#include "engine/ui/Button.h"
#include "online/NetInfoService.h"
#include "platform/links/LinkOpener.h"
#include "ui/BarManager.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/ToastManager.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"

void PanelPopAbout::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/RTTitleBg/BtnTitle", BtnTitle);
    bind("PanelBase/ImgBaseUI/BtnIcon", BtnIcon);
    bind("PanelBase/ImgBaseUI/BtnAppName", BtnAppName);
    bind("PanelBase/ImgBaseUI/BtnAppName/TextContent", TextContent);
    bind("PanelBase/ImgBaseUI/TextVersion", TextVersion);
    bind("PanelBase/ImgBaseUI/BtnShare", BtnShare);
    bind("PanelBase/ImgBaseUI/BtnTerm", BtnTerm);
    bind("PanelBase/ImgBaseUI/BtnTerm/TextTerm", TextTerm);
    bind("PanelBase/ImgBaseUI/BtnPrivacy", BtnPrivacy);
    bind("PanelBase/ImgBaseUI/BtnPrivacy/TextPrivacy", TextPrivacy);
    bind("PanelBase/ImgBaseUI/BtnPrivacySetting", BtnPrivacySetting);
    bind("PanelBase/ImgBaseUI/BtnPrivacySetting/TextPrivacySetting", TextPrivacySetting);
    bind("PanelBase/ImgBaseUI/BtnUpgrade", BtnUpgrade);
}

bool PanelPopAbout::IsCheatCode(const std::string& key, const std::string& code) {
    // An empty code would equal an empty key, so it is ruled out first; leaving the code empty
    // thus means that no tapping can match.
    return !code.empty() && key == code;
}

void PanelPopAbout::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopAboutData>(uiData);
    // Taps left from an earlier opening must not count towards the code.
    _key.clear();
    PanelPopTool::SetTitle(PopBase, "about_title", true);
    UIExtension::LocalizationText(*BtnUpgrade->TextTitle, "about_version_upgrade");
    UIExtension::LocalizationText(*TextTerm, "about_term");
    UIExtension::LocalizationText(*TextPrivacy, "about_privacy");
    UIExtension::LocalizationText(*TextPrivacySetting, "privacy_settings");
    TextContent->SetText("Quilbex");
    TextVersion->SetText("v" + NetInfoService::AppVersion());
    BtnPrivacySetting->GetObject()->SetActive(AdManager::Instance().IsSubjectToGdpr());
    if (auto* coin = BarManager::Instance().BtnCoin) {
        // The button may already be hidden at this point, so its state is kept and OnClose
        // restores that instead of simply showing it.
        _coinWasShown = coin->GetObject()->ActiveSelf();
        coin->GetObject()->SetActive(false);
    }

    const auto bind = PanelPopTool::Rebind;
    PanelPopTool::OnClose(PopBase, [this] {
        CloseSelf();
        SoundUtil::PlaySound("click");
    });
    bind(BtnTerm, [] {
        platform::LinkOpener::Current()->Open(GameConfig::URL_Terms);
        SoundUtil::PlaySound("click");
    });
    bind(BtnPrivacy, [] {
        platform::LinkOpener::Current()->Open(GameConfig::URL_Privacy);
        SoundUtil::PlaySound("click");
    });
    bind(BtnPrivacySetting, [] {
        SoundUtil::PlaySound("click");
        AdManager::Instance().ShouldShowConsentDialog(true);
    });
    bind(BtnUpgrade->Btn, [] { platform::LinkOpener::Current()->Open(GameConfig::URL_Store); });
    bind(BtnShare, [] { SoundUtil::PlaySound("click"); });
    bind(BtnTitle, [this] { OnTap('A'); });
    bind(BtnIcon, [this] { OnTap('B'); });
    bind(BtnAppName, [this] { OnTap('C'); });
}

void PanelPopAbout::OnTap(char target) {
    _key += target;
    // Each 'C' triggers the comparison and a miss empties the key, so a code can match only if its
    // single C is its last letter. With a code AABC, the taps A, A, B, C match, while after A, C,
    // A, B the key holds just AB.
    if (target != 'C') return;
    if (!IsCheatCode(_key, GameConfig::CheatCode)) {
        _key.clear();
        return;
    }
    ToastManager::Instance().ShowToast(CheatToast, false);
    // Set before the event is sent, so that receivers reading the flag see the new value.
    GameConfig::CheatMode = true;
    engine::EventBus::Global().Send(GEvent_Check_Mode_Refresh{});
}

void PanelPopAbout::OnClose() {
    if (auto* coin = BarManager::Instance().BtnCoin) coin->GetObject()->SetActive(_coinWasShown);
}

void PanelPopAbout::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    BtnTitle = BtnIcon = BtnAppName = BtnShare = BtnTerm = BtnPrivacy = BtnPrivacySetting = nullptr;
    TextContent = TextTerm = TextPrivacy = TextPrivacySetting = TextVersion = nullptr;
    BtnUpgrade = nullptr;
}
