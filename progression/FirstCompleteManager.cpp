/*
 * Decides whether to offer the first-win box and what is in it, keeping a per-day shown flag and a
 * lifetime reward count in the stored status. GetRewardInfo only reads the count, so
 * AddFirstCompleteRewardTimes has to follow a granted reward, or the skin branch stays open.
 */
#include "progression/FirstCompleteManager.h"

#include <string>

#include "ads/AdManager.h"
#include "core/StatusUtil.h"
#include "progression/ThemeManager.h"

bool FirstCompleteManager::IsShowFirstComplete() {
    if (IsShowedFirstCompleteToday()) return false;
    // Marked before the conditions are tested, so a day's first call that fails them still uses up
    // the day.
    SetShowedFirstCompeleteToday();
    return StatusUtil::FinishGameCount() > 6 && StatusUtil::LaunchDay() > 1 &&
           AdManager::Instance().RewardedVideoLoaded();
}

bool FirstCompleteManager::IsShowedFirstCompleteToday() const {
    return StatusUtil::GetPlayerPrefsBoolByDay(StatusUtil::IsShowFirstCompleteToday, false);
}

void FirstCompleteManager::SetShowedFirstCompeleteToday() {
    StatusUtil::SetPlayerPrefsBoolByDay(StatusUtil::IsShowFirstCompleteToday, true);
}

std::int32_t FirstCompleteManager::GetFirstCompleteRewardTimes() const {
    return StatusUtil::FirstCompleteRewardTimes();
}

void FirstCompleteManager::AddFirstCompleteRewardTimes() {
    StatusUtil::FirstCompleteRewardTimes(StatusUtil::FirstCompleteRewardTimes() + 1);
}

std::shared_ptr<RewardItem> FirstCompleteManager::GetRewardInfo() const {
    if (GetFirstCompleteRewardTimes() == 0) {
        const auto& themes = ThemeManager::Instance();
        // Photo frames are tried before backgrounds; if neither yields a skin, the coins below are
        // given.
        for (auto kind : {GEnum::ItemType::Theme_PhotoFrame, GEnum::ItemType::Theme_Background})
            if (themes.IsExistUngetThemeByBuy(kind))
                if (auto skin = themes.GetRandomTheme(kind)) return skin;
    }
    return std::make_shared<RewardItem>(GEnum::ItemType::Coin, std::to_string(CoinReward));
}
