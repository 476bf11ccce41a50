/*
 * Counts stars in the saved status and turns a full count into a prize. GetReward(n) adds the
 * stars, resets the count at the limit and calls the other GetReward, which draws the prize
 * without touching the count.
 */
#include "progression/StarRewardManager.h"

#include <string>
#include <vector>

#include "core/RandomSource.h"
#include "core/StatusUtil.h"
#include "progression/ThemeManager.h"

std::int32_t StarRewardManager::CurStarCount() const {
    return StatusUtil::StarRewardStarCount();
}

void StarRewardManager::CurStarCount(std::int32_t count) {
    StatusUtil::StarRewardStarCount(count);
}

void StarRewardManager::AddStarCount(std::int32_t n) {
    CurStarCount(CurStarCount() + n);
}

bool StarRewardManager::CanReward() const {
    return CurStarCount() >= MAX_STAR_COUNT;
}

void StarRewardManager::CleanProgress() {
    CurStarCount(0);
}

std::shared_ptr<RewardItem> StarRewardManager::GetReward(std::int32_t n) {
    AddStarCount(n);
    if (CurStarCount() < MAX_STAR_COUNT) return nullptr;
    // Starts over at 0 rather than carrying a surplus: 5 stars plus 3 make 8, give one prize and
    // leave 0.
    CurStarCount(0);
    return GetReward();
}

std::shared_ptr<RewardItem> StarRewardManager::GetReward() const {
    const auto& themes = ThemeManager::Instance();
    const auto boards = themes.GetUngetThemeListByBuy(GEnum::ItemType::Theme_Background);
    const auto frames = themes.GetUngetThemeListByBuy(GEnum::ItemType::Theme_PhotoFrame);
    const int total = static_cast<int>(boards.size() + frames.size());
    // Also keeps the draw below from getting an empty range.
    if (total == 0)
        return std::make_shared<RewardItem>(GEnum::ItemType::Coin, std::to_string(COIN_REWARD_COUNT));
    // One number covers both lists, boards first: with 2 boards and 3 frames, 3 is past the boards
    // and picks frames[3 - 2], the second frame.
    const auto at = static_cast<std::size_t>(RandomSource::Shared().Range(0, total));
    if (at < boards.size())
        return std::make_shared<RewardItem>(GEnum::ItemType::Theme_Background, std::to_string(boards[at]));
    return std::make_shared<RewardItem>(GEnum::ItemType::Theme_PhotoFrame,
                                        std::to_string(frames[at - boards.size()]));
}
