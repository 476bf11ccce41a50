/*
 * Shows the daily prizes in cells and hands out today's on a claim. OnOpen takes the prize records
 * and the due item from the panel data, gives the records their sprites, fills the cells by index
 * and remembers today's cell. A claim plays that cell's animation and passes the item to ItemTool,
 * whose callback closes the panel. _isRewarded, reset by each opening, lets one claim through.
 */
#include "progression/PanelPopDailyReward.h"

#include "ads/AnalyticService.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/Utf8.h"
#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"
#include "ui/BtnCommon.h"

void PanelPopDailyReward::RegisterTemplateComponents() {
    CellDailyReward::RegisterTemplateComponents();
    UIPanel::Register<PanelPopDailyReward>("PanelPopDailyReward");
}

void PanelPopDailyReward::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", TextTitle);
    bind("ImgBox/TextDes", TextDes);
    bind("ImgBox/BtnClaim", BtnClaim);
    // The list gets its full size before the loop, because bind is given its elements by index and
    // an empty vector has none to hand over.
    _arrayCellDailyReward.assign(CellCount, nullptr);
    for (int i = 0; i < CellCount; ++i)
        bind(engine::Format("ImgBox/RTCells/CellDailyReward_{0}", i),
             _arrayCellDailyReward[static_cast<std::size_t>(i)]);
}

std::string PanelPopDailyReward::DesKey(std::int32_t rewardTimes) {
    return rewardTimes <= 0 ? "daily_reward_des_b" : "daily_reward_des";
}

// The stored count does not include today, hence the added one: 0 shows 1 with the _b text, 4
// shows 5 with the other text.
std::string PanelPopDailyReward::DesText(std::int32_t rewardTimes) {
    return engine::Format(
        LanguageService::Instance().GetText(DesKey(rewardTimes)),
        "<size= 65><b><color=yellow>" + std::to_string(rewardTimes + 1) + "</color></b></size>");
}

std::shared_ptr<engine::Sprite> PanelPopDailyReward::Sprite(const std::string& name) {
    return Loader() ? Loader()->LoadSprite(std::string(SpriteFolder) + name) : nullptr;
}

void PanelPopDailyReward::OnOpen(const UIDataPtr& uiData) {
    auto data = TakeData<PanelPopDailyRewardData>(uiData);
    _lstDailyRewardData = data->ListDailyRewardData;
    _rewardItem = data->CurRewardItem;
    for (const char* name : {"bg_daily", "bg_daily_today", "bg_daily_coins", "bg_daily_coins_selection"})
        _dicSpriteCache[name] = Sprite(name);
    // These two keys must equal what ItemTypeName returns, since the loop below looks sprites up
    // by it; the picture names may differ.
    _dicSpriteCache["Coin"] = Sprite("img_daily_coins");
    _dicSpriteCache["Hint"] = Sprite("img_hint_daily");
    AnalyticService::Instance().LogEvent("daily_login_show");

    _todayCell = nullptr;
    // Stops at the shorter list: with 5 records, cells 0 to 4 are set and cells 5 to 7 keep what
    // they had.
    for (std::size_t i = 0; i < _arrayCellDailyReward.size() && i < _lstDailyRewardData.size(); ++i) {
        auto& record = _lstDailyRewardData[i];
        // The sprite goes into the record before SetData passes it to the cell. An item type
        // without a cache entry keeps the sprite it came with.
        if (auto it = _dicSpriteCache.find(ItemTypeName(record.RewardItemType)); it != _dicSpriteCache.end())
            record.RewardItemSprite = it->second;
        // With no record for today the pointer stays null, and OnClaim then skips the animation.
        if (record.IsToday) _todayCell = _arrayCellDailyReward[i];
        _arrayCellDailyReward[i]->SetData(record);
    }
    SoundUtil::PlaySound(SoundConfig::Eff_Award_Show);

    TextDes->SetText(DesText(DailyRewardSaveData::FromJson(StatusUtil::DailyRewardDataStr()).RewardTimes));

    _isRewarded = false;
    BtnClaim->Btn->onClick.RemoveAllListeners();
    BtnClaim->Btn->onClick.AddListener([this] { OnClaim(); });
}

void PanelPopDailyReward::OnLanguageChange(const GEvent_Language_Change*) {
    TextTitle->SetText(UpperText(LanguageService::Instance().GetText("daily_reward_title")));
    BtnClaim->TextTitle->SetText(LanguageService::Instance().GetText("common_claim"));
}

void PanelPopDailyReward::OnClaim() {
    if (_isRewarded) return;
    _isRewarded = true;
    if (_todayCell) _todayCell->PlayClaim();
    if (!_rewardItem) {
        // Nothing due today: nothing to wait for.
        CloseSelf();
        return;
    }
    // The callback can run after the panel is gone or already closing, so it checks life before it
    // touches this.
    auto life = LifeOf();
    ItemTool::AddItem(_rewardItem, true, [this, life] {
        if (!life.expired() && !IsClosing()) CloseSelf();
    });
}

void PanelPopDailyReward::ClearUIComponents() {
    _lstDailyRewardData.clear();
    _rewardItem.reset();
    _dicSpriteCache.clear();
    _todayCell = nullptr;
    mUIData.reset();
}
