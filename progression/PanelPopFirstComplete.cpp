/*
 * Runs the first-win box: a rewarded video opens it and grants the prize, while "not now" skips
 * it. After a reward, control goes from the "Open" clip to OnBoxOpened, then through ItemTool's
 * callback to Complete, which calls the caller's OnComplete and closes. _isReward blocks a second
 * choice, and _completed keeps Complete from running twice; OnOpen resets both.
 */
#include "progression/PanelPopFirstComplete.h"

#include "ads/AnalyticService.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/Utf8.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/FirstCompleteManager.h"
#include "progression/ItemTool.h"
#include "ui/BtnCommon.h"

void PanelPopFirstComplete::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopFirstComplete>("PanelPopFirstComplete");
}

void PanelPopFirstComplete::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/BtnClaim", BtnClaim);
    bind("ImgBox/TextNext", TextNext);
    bind("ImgBox/TextNext", BtnNext);
    bind("ImgBox/KorvelBox", KorvelBox);
}

void PanelPopFirstComplete::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopFirstCompleteData>(uiData);
    _isReward = false;
    _completed = false;
    // A granted reward hides both controls, so each opening has to bring them back.
    BtnClaim->GetObject()->SetActive(true);
    TextNext->GetObject()->SetActive(true);
    // The animation component is added at the first opening and reused afterwards; a second
    // opening must not stack another one on the box.
    if (!skeletonGraphic) {
        skeletonGraphic = KorvelBox->AddComponent<engine::SkeletalAnimation>();
        skeletonGraphic->LoadData(SkeletonName);
    }
    skeletonGraphic->Play("Loop", true);
    auto life = LifeOf();
    // The "Loop" clip can report completion too, so the clip name is checked; otherwise the prize
    // could come before the box is opened.
    skeletonGraphic->onComplete = [this, life](int, const std::string& clip) {
        if (!life.expired() && clip == "Open") OnBoxOpened();
    };
    BtnClaim->AddRewardedVideoListener(
        RewardedVideoType::FirstComplete,
        [this, life](bool result) {
            if (!life.expired()) OnRewarded(result);
        },
        true);
    BtnNext->onClick.RemoveAllListeners();
    BtnNext->onClick.AddListener([this] { OnNotNow(); });
    AnalyticService::Instance().LogEvent("daily_first_win_show");
}

void PanelPopFirstComplete::OnLanguageChange(const GEvent_Language_Change*) {
    auto& texts = LanguageService::Instance();
    TextTitle->SetText(UpperText(texts.GetText("first_complete_title")));
    BtnClaim->TextTitle->SetText(texts.GetText("first_complete_claim_btn"));
    TextNext->SetText(texts.GetText("first_complete_close_btn"));
}

void PanelPopFirstComplete::OnNotNow() {
    if (_isReward) return;
    // Declining sets the flag as well, so a late video result is ignored and IsReward is true
    // after either choice.
    _isReward = true;
    AnalyticService::Instance().LogEvent("daily_first_win_notnow");
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    // A local reference keeps the callback alive, because closing leads to ClearUIComponents,
    // which resets _data.
    auto data = _data;
    CloseSelf();
    if (data && data->OnComplete) data->OnComplete();
}

void PanelPopFirstComplete::OnRewarded(bool result) {
    if (_isReward) return;
    // Without a reward the flag stays false and the controls stay visible, so the player can try
    // again or decline. The event below is logged either way.
    if (result) {
        BtnClaim->GetObject()->SetActive(false);
        TextNext->GetObject()->SetActive(false);
        _isReward = true;
        skeletonGraphic->Play("Open", false);
        FirstCompleteManager::Instance().AddFirstCompleteRewardTimes();
    }
    AnalyticService::Instance().LogEvent("daily_first_win_rv_cli");
}

void PanelPopFirstComplete::OnBoxOpened() {
    // Without a prize there is no reward popup to wait for, so the chain goes on at once.
    if (!_data || !_data->RewardItem) {
        Complete();
        return;
    }
    auto life = LifeOf();
    ItemTool::AddItem(_data->RewardItem, true, [this, life] {
        if (!life.expired()) Complete();
    });
}

void PanelPopFirstComplete::Complete() {
    if (_completed) return;
    _completed = true;
    auto data = _data;
    if (data && data->OnComplete) data->OnComplete();
    if (!IsClosing()) CloseSelf();
}

void PanelPopFirstComplete::ClearUIComponents() {
    // The handler is removed so that a clip ending later no longer calls into this panel.
    if (skeletonGraphic) skeletonGraphic->onComplete = nullptr;
    _data.reset();
    mUIData.reset();
}
