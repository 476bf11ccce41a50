/*
 * Opens the stage-reward popup when a pooled widget is tapped, keeping one click listener per
 * enabled period: OnEnable adds it, OnDisable removes it, and _click holds its id, with 0 for
 * none.
 */
#include "progression/ComStageRewardEnter.h"

#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "progression/PanelPopStageReward.h"
#include "ui/PoolManager.h"
#include "ui/framework/Tarvik.h"

void ComStageRewardEnter::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("ComStageRewardEnter"))
        engine::ComponentRegistry::Register<ComStageRewardEnter>("ComStageRewardEnter");
}

void ComStageRewardEnter::OnEnable() {
    if (!Btn) Btn = GetComponent<engine::Button>();
    if (Btn && !_click) _click = Btn->onClick.AddListener([this] { OnClick(); });
}

void ComStageRewardEnter::OnDisable() {
    if (Btn && _click) Btn->onClick.RemoveListener(_click);
    // OnEnable adds a listener only while the id is 0, so a kept id would leave the reused widget
    // without a click.
    _click = 0;
}

void ComStageRewardEnter::OnClick() {
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    Tarvik::OpenPanel<PanelPopStageReward>(UILevel::Panel);
    PoolManager::Instance().ReturnObjectToPool(GetObject());
}
