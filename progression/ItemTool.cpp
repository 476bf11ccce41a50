#include "progression/ItemTool.h"

#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "ui/BarManager.h"

namespace {
void Changed() {
    engine::EventBus::Global().Send(GEvent_Item_Info_Update{});
    // The bar shows the balance once it exists.
    if (BarManager::Exists() && BarManager::Instance().IsInitialized)
        BarManager::Instance().RefreshCoin(false);
}
}  // namespace

std::int32_t ItemTool::GetItemCount(GEnum::ItemType type) {
    switch (type) {
        case GEnum::ItemType::Coin:
            return StatusUtil::Coin();
        case GEnum::ItemType::Hint:
            return StatusUtil::Hint();
        case GEnum::ItemType::Preview:
            return StatusUtil::Preview();
        default:
            return 0;
    }
}

bool ItemTool::UseItemCount(GEnum::ItemType type, std::int32_t count) {
    if (count < 0 || GetItemCount(type) < count) return false;
    switch (type) {
        case GEnum::ItemType::Coin:
            StatusUtil::Coin(StatusUtil::Coin() - count);
            break;
        case GEnum::ItemType::Hint:
            StatusUtil::Hint(StatusUtil::Hint() - count);
            break;
        case GEnum::ItemType::Preview:
            StatusUtil::Preview(StatusUtil::Preview() - count);
            break;
        default:
            return false;
    }
    Changed();
    return true;
}

void ItemTool::AddHint(std::int32_t count) {
    StatusUtil::Hint(StatusUtil::Hint() + count);
    Changed();
}

void ItemTool::AddPreview(std::int32_t count) {
    StatusUtil::Preview(StatusUtil::Preview() + count);
    Changed();
}

void ItemTool::AddCoin(std::int32_t count, bool /*showReward*/, std::function<void()> callBack) {
    StatusUtil::Coin(StatusUtil::Coin() + count);
    Changed();
    if (callBack) callBack();
}
