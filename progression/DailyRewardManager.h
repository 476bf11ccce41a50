// progression/DailyRewardManager.h: the daily login streak: one prize a local calendar day from level 8 on,
// walking the calendar's eight rows while the player comes back every day, and starting over after a missed
// day.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/GEnum.h"
#include "core/RewardItem.h"
#include "core/Templates.h"

namespace engine {
class Sprite;
}

// The streak as stored in "DailyRewardDataStr".
class DailyRewardSaveData {
public:
    std::uint32_t LastRewardDate = 0;  // seconds since 1970 UTC of the last claim; 0 for none
    std::int32_t RewardTimes = 0;      // claims in the current streak

    std::string ToJson() const;
    // An empty or unreadable text gives a new record (both 0); an unreadable one is logged.
    static DailyRewardSaveData FromJson(const std::string& text);
};

// One calendar cell.
class DailyRewadData {
public:
    std::int32_t id = 0;
    GEnum::ItemType RewardItemType = GEnum::ItemType::None;
    std::string RewardItemParam;
    std::string DayDesLanguageKey;
    std::shared_ptr<engine::Sprite> RewardItemSprite;
    std::shared_ptr<engine::Sprite> BgSprite;
    std::shared_ptr<engine::Sprite> LableBgSprite;
    bool IsToday = false;
    bool IsUnlock = false;  // claimed in this streak
};

class DailyRewardManager : public BrynSingleton<DailyRewardManager> {
public:
    // The calendar is due from this highest normal level index on.
    static constexpr std::int64_t FirstLevelIndex = 7;

    void Init();
    // Breaks a lapsed streak; a clock set back keeps it.
    void CheckData();
    bool CanReward();
    std::vector<DailyRewadData> GetDailyRewadData();
    // Today's prize and its row, or null once claimed today.
    std::shared_ptr<RewardItem> GetReward(std::int32_t& index);
    void Reward();
    void SaveData();
    void ResetData();

    const DailyRewardSaveData& Data() const { return _saveData; }

private:
    friend class BrynSingleton<DailyRewardManager>;
    DailyRewardManager() = default;
    bool HasClaim() const { return _saveData.LastRewardDate != 0; }
    bool ClaimedToday() const;

    DailyRewardSaveData _saveData;
    std::vector<DailyrewardTemplate> _rows;
    bool isRewardedToday = false;
};
