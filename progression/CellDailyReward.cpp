/*
 * Draws one calendar day from its data: SetData sets texts, highlight, fade and claimed mark
 * together. PlayClaim only animates the mark, so IsUnlock and the fade change with the next
 * SetData. The bound parts are used directly, so BindChildren has to come before both.
 */
#include "progression/CellDailyReward.h"

#include "core/LanguageService.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RotationAniUtil.h"

void CellDailyReward::RegisterTemplateComponents() {
    engine::ComponentRegistry::Register<CellDailyReward>("CellDailyReward");
}

void CellDailyReward::BindChildren(engine::ChildBinding& bind) {
    bind("FadeHolder", FadeHolder);
    bind("FadeHolder/ImgBg", ImgBg);
    bind("FadeHolder/ImgRotateLight", ImgRotateLight);
    bind("FadeHolder/TextDay", TextDay);
    bind("FadeHolder/ImgItem", ImgItem);
    bind("FadeHolder/ImgItemLable", ImgItemLable);
    bind("FadeHolder/ImgItemLable/TextItemCount", TextItemCount);
    bind("FadeHolder/ImgMask", ImgMask);
    bind("ImgRewared", ImgRewared);
}

void CellDailyReward::SetData(const DailyRewadData& data) {
    _dailyRewadData = data;
    _isToday = data.IsToday;
    _isUnlock = data.IsUnlock;
    TextDay->SetText(LanguageService::Instance().GetText(data.DayDesLanguageKey));
    ImgRotateLight->GetObject()->SetActive(_isToday);
    if (auto children = ImgBg->GetObject()->Children(); !children.empty())
        children.front()->SetActive(_isToday);
    // Without a sprite in the data the cell keeps the picture it had.
    if (data.RewardItemSprite) ImgItem->SetSprite(data.RewardItemSprite);
    TextItemCount->SetText("+" + data.RewardItemParam);
    // Today comes before claimed: a day that is both stays at 1, a claimed day other than today
    // drops to 0.8, and an unclaimed one stays at 1.
    FadeHolder->SetAlpha(_isToday ? 1.0f : _isUnlock ? ClaimedAlpha : 1.0f);
    ImgRewared->GetObject()->SetActive(_isUnlock);
    if (_isToday) {
        auto* light = ImgRotateLight->GetObject();
        auto* spin = light->GetComponent<RotationAniUtil>();
        // Added only when missing, so repeated SetData calls share one spinner.
        if (!spin) spin = light->AddComponent<RotationAniUtil>();
        spin->SetSpeed(1);
    }
}

void CellDailyReward::PlayClaim() {
    auto* mark = ImgRewared->GetObject();
    mark->SetActive(true);
    mark->Transform().localScale = {3, 3, 3};
    engine::Tweens::Scale(mark->Transform(), {1, 1, 1}, 0.5);
}
