/*
 * Lets the player switch ad consent on or off and saves the choice. The toggle changes only the
 * GDPR member; nothing is stored or passed to AdManager until a save. When the popup was opened
 * from the consent notice, the data's action then closes that notice, and going back leaves the
 * stored answer as it was.
 */
#include "ads/PanelPopPersonalize.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/ConsentTexts.h"
#include "ads/PanelPopGDPR.h"
#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/framework/Tarvik.h"

void PanelPopPersonalize::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopPersonalize>("PanelPopPersonalize");
}

void PanelPopPersonalize::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/Content", Content);
    bind("ImgBox/Content/ToggleAllow", ToggleAllow);
    bind("ImgBox/BtnSave", BtnSave);
    bind("ImgBox/BtnBack", BtnBack);
}

void PanelPopPersonalize::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopPersonalizeData>(uiData);
    GDPR = StatusUtil::GDPR();
    ToggleAllow->onValueChanged.RemoveAllListeners();
    // Set while no listener is attached, so showing the stored answer is not taken for a change by
    // the player.
    ToggleAllow->SetIsOn(GDPR, false);
    ToggleAllow->onValueChanged.AddListener([this](bool on) { GDPR = on; });
    // There is a notice to return to only when the popup was opened from it.
    BtnBack->GetObject()->SetActive(_data->FromGdpr);
    BtnBack->onClick.RemoveAllListeners();
    BtnBack->onClick.AddListener([this] {
        SoundUtil::PlaySound("click");
        CloseSelf();
    });
    BtnSave->onClick.RemoveAllListeners();
    BtnSave->onClick.AddListener([this] { OnSave(); });
    AnalyticService::Instance().LogEvent("show_sdk_consent_option");
    StartRoutine(RebuildContent());
}

// Waits for the end of the frame before forcing the layout, so that changes made during the frame
// are included. The null test matters because ClearUIComponents may have reset Content during the
// wait.
engine::Routine PanelPopPersonalize::RebuildContent() {
    co_await engine::EndOfFrame{};
    if (Content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Content->Transform());
}

void PanelPopPersonalize::OnLanguageChange(const GEvent_Language_Change*) {
    SetConsentText(GetObject(), "ImgBox/TextTitle", "privacy_settings");
    SetConsentText(GetObject(), "ImgBox/Content/TextAllow", "notification_grant");
    SetConsentText(GetObject(), "ImgBox/BtnSave/Text", "common_ok");
    SetConsentText(GetObject(), "ImgBox/BtnBack/Text", "theme_back");
}

void PanelPopPersonalize::OnSave() {
    SoundUtil::PlaySound("click");
    if (!_data->FromGdpr)
        AnalyticService::Instance().LogEvent(GDPR ? "click_sdk_consent_save_accept"
                                                  : "click_sdk_consent_save_reject");
    AdManager::Instance().SetHasUserConsent(GDPR);
    StatusUtil::GDPR(GDPR);
    // The action may close the notice below; this popup closes after it either way.
    auto action = _data->action;
    // Empty unless the opener supplied one. The local copy keeps the callable alive even if _data
    // is reset while it runs.
    if (action) action();
    CloseSelf();
}

void PanelPopPersonalize::OnBtnSaveClick() {
    if (!_data->FromGdpr) {
        AdManager::Instance().SetHasUserConsent(GDPR);
        AnalyticService::Instance().LogEvent(GDPR ? "click_sdk_consent_save_accept"
                                                  : "click_sdk_consent_save_reject");
    }
    StatusUtil::GDPR(GDPR);
    if (_data->FromGdpr)
        if (auto* notice = Tarvik::GetPanel<PanelPopGDPR>()) notice->CloseFromOutSide();
    // Closes this popup after the notice, the same order as in OnSave.
    CloseSelf();
}

void PanelPopPersonalize::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    ToggleAllow = nullptr;
    Content = nullptr;
    BtnSave = BtnBack = nullptr;
}
