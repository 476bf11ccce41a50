// progression/PanelPopDailyReward.h: the daily calendar: eight days of prizes with today's highlighted;
// the claim grants today's prize with the reward popup and closes the calendar after it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RewardItem.h"
#include "engine/resources/ChildBinding.h"
#include "progression/CellDailyReward.h"
#include "progression/DailyRewardManager.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
namespace engine {
class Sprite;
class Text;
}  // namespace engine

class PanelPopDailyRewardData : public UIPanelData {
public:
    std::vector<DailyRewadData> ListDailyRewardData;
    std::shared_ptr<RewardItem> CurRewardItem;
};

class PanelPopDailyReward : public UIPanel {
public:
    // The calendar's sprites live in their own folder; the cache keys are their names.
    static constexpr const char* SpriteFolder = "daily/";
    static constexpr int CellCount = 8;

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    // The description's key and its day number, from the streak stored before today's claim.
    static std::string DesKey(std::int32_t rewardTimes);
    static std::string DesText(std::int32_t rewardTimes);

    engine::Text* TextTitle = nullptr;
    engine::Text* TextDes = nullptr;
    BtnCommon* BtnClaim = nullptr;

    const std::vector<CellDailyReward*>& Cells() const { return _arrayCellDailyReward; }
    CellDailyReward* TodayCell() const { return _todayCell; }
    bool IsRewarded() const { return _isRewarded; }

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void OnClaim();
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name);

    std::vector<CellDailyReward*> _arrayCellDailyReward;
    std::vector<DailyRewadData> _lstDailyRewardData;
    std::shared_ptr<RewardItem> _rewardItem;
    std::map<std::string, std::shared_ptr<engine::Sprite>> _dicSpriteCache;
    CellDailyReward* _todayCell = nullptr;
    bool _isRewarded = false;
};
