/*
 * Shows the consent notice and records the player's answer. Accepting stores the answer and passes
 * it to AdManager at once, while "more" opens PanelPopPersonalize and hands it an action that
 * finishes this notice later. Both paths set the PopGDPR flag that GdprManager checks.
 */
#include "ads/PanelPopGDPR.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/ConsentTexts.h"
#include "ads/PanelPopPersonalize.h"
#include "core/BrynLog.h"
#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/framework/Tarvik.h"

void PanelPopGDPR::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopGDPR>("PanelPopGDPR");
}

void PanelPopGDPR::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/BtnAccept", BtnAccept);
    bind("ImgBox/BtnMore", BtnMore);
    bind("ImgBox/PanelPopBase/BtnClose", BtnClose);
}

void PanelPopGDPR::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopGDPRData>(uiData);
    BrynLog::StaticLog("GDPR Testing", "Panel check pass");
    // Listeners add up, so without clearing them a second opening on the same buttons would run
    // each handler twice per click.
    BtnAccept->onClick.RemoveAllListeners();
    BtnClose->onClick.RemoveAllListeners();
    BtnMore->onClick.RemoveAllListeners();
    BtnAccept->onClick.AddListener([this] { OnAccept(); });
    BtnClose->onClick.AddListener([this] { OnAccept(); });
    BtnMore->onClick.AddListener([this] { OnMore(); });
    AnalyticService::Instance().LogEvent("show_sdk_consent_privacy");
}

void PanelPopGDPR::OnLanguageChange(const GEvent_Language_Change*) {
    SetConsentText(GetObject(), "ImgBox/PanelPopBase/RTTitleBg/TextTitle", "privacy_settings");
    SetConsentText(GetObject(), "ImgBox/TextContent", "privacy_content");
    SetConsentText(GetObject(), "ImgBox/BtnAccept/Text", "common_ok");
    SetConsentText(GetObject(), "ImgBox/BtnMore/Text", "setting_btn_privacy");
}

void PanelPopGDPR::OnAccept() {
    SoundUtil::PlaySound("click");
    StatusUtil::PopGDPR(true);
    StatusUtil::GDPR(true);
    AdManager::Instance().SetHasUserConsent(true);
    CloseFromOutSide();
    AnalyticService::Instance().LogEvent("click_sdk_consent_accept");
}

void PanelPopGDPR::OnMore() {
    SoundUtil::PlaySound("click");
    auto data = std::make_shared<PanelPopPersonalizeData>();
    // Makes the personalise popup show its back button and skip its own save event.
    data->FromGdpr = true;
    // Runs when the personalise popup saves, not now. It captures nothing, so it stays valid even
    // if this panel is gone by then.
    data->action = [] {
        Tarvik::ClosePanel<PanelPopGDPR>();
        StatusUtil::PopGDPR(true);
    };
    Tarvik::OpenPanel<PanelPopPersonalize>(UILevel::PopUI, data);
    AnalyticService::Instance().LogEvent("click_sdk_consent_more");
}

void PanelPopGDPR::CloseFromOutSide() {
    // Avoids starting a second close when one is already under way, for example after a double
    // click.
    if (!IsClosing()) CloseSelf();
}

void PanelPopGDPR::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    BtnAccept = BtnMore = BtnClose = nullptr;
}
