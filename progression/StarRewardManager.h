// progression/StarRewardManager.h: stars collected toward a prize: every six give a buyable board or photo
// frame, or 200 coins once none is left. Nothing in the game collects stars yet.
#pragma once
#include <cstdint>
#include <memory>

#include "core/BrynSingleton.h"
#include "core/RewardItem.h"

class StarRewardManager : public BrynSingleton<StarRewardManager> {
public:
    static constexpr std::int32_t MAX_STAR_COUNT = 6;
    static constexpr std::int32_t COIN_REWARD_COUNT = 200;

    std::int32_t CurStarCount() const;
    void CurStarCount(std::int32_t count);

    std::int32_t GetCurStarCount() const { return CurStarCount(); }
    void AddStarCount(std::int32_t n);
    bool CanReward() const;
    void CleanProgress();
    // Adds `n`; when the count then reaches six it starts over and the prize comes back, else null.
    std::shared_ptr<RewardItem> GetReward(std::int32_t n);
    // One draw over the buyable boards, then the buyable frames; 200 coins when there are none.
    std::shared_ptr<RewardItem> GetReward() const;

private:
    friend class BrynSingleton<StarRewardManager>;
    StarRewardManager() = default;
};
