// progression/FirstCompleteManager.h: the first-win box: whether the day's first finished level offers it,
// and what it holds (a skin the first time ever, 200 coins after).
#pragma once
#include <cstdint>
#include <memory>

#include "core/BrynSingleton.h"
#include "core/RewardItem.h"

class FirstCompleteManager : public BrynSingleton<FirstCompleteManager> {
public:
    static constexpr std::int32_t CoinReward = 200;

    // Uses up the day's chance at the first call of the day; true only for a player past six finished
    // games, after the first launch day, with a rewarded video loaded.
    bool IsShowFirstComplete();
    bool IsShowedFirstCompleteToday() const;
    void SetShowedFirstCompeleteToday();
    std::int32_t GetFirstCompleteRewardTimes() const;
    void AddFirstCompleteRewardTimes();
    std::shared_ptr<RewardItem> GetRewardInfo() const;

private:
    friend class BrynSingleton<FirstCompleteManager>;
    FirstCompleteManager() = default;
};
