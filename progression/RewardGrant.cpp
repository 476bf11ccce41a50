/*
 * Hands out a prize by its type, reading the amount from the item's text parameter, and then calls
 * `onClosed` on every path, at once and before returning.
 */
#include "progression/RewardGrant.h"

#include "core/BrynLog.h"
#include "progression/ItemTool.h"

void GrantWithRewardPopup(const std::shared_ptr<RewardItem>& reward, std::function<void()> onClosed) {
    // No prize still runs the callback, so a caller waiting on it can go on.
    if (!reward) {
        if (onClosed) onClosed();
        return;
    }
    std::int32_t count = 0;
    try {
        // "20" gives 20; text without a leading number, or one too large for int, throws and
        // leaves the count at 0.
        count = std::stoi(reward->itemParam);
    } catch (const std::exception&) {
        BrynLog::StaticLogError("RewardGrant", "a prize with the count \"{0}\"", reward->itemParam);
    }
    // The reward popup comes with the item grants; until then the grant is silent.
    switch (reward->itemType) {
        case GEnum::ItemType::Coin:
            ItemTool::AddCoin(count, true, nullptr);
            break;
        case GEnum::ItemType::Hint:
            ItemTool::AddHint(count);
            break;
        case GEnum::ItemType::Preview:
            ItemTool::AddPreview(count);
            break;
        default:
            BrynLog::StaticLog("RewardGrant", "skins come with the item grants");
            break;
    }
    if (onClosed) onClosed();
}
