/*
 * Grants and spends coins, hints and previews, and passes owned skins on to ThemeManager. Balances
 * are read and written through StatusUtil; the only state kept here is the popup opener. AddCoin,
 * AddHint and AddPreview wrap their count in a RewardItem and go through AddItem, which settles
 * skins first and then either adds the balance silently or takes the popup path. On that path a
 * GEvent_CGCoin_Refresh with Show false goes out first, and one with Show true follows at the end,
 * just before the caller's callback.
 */
#include "progression/ItemTool.h"

#include <charconv>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "online/UserInfoManager.h"
#include "progression/PanelPopReward.h"
#include "progression/ThemeManager.h"
#include "ui/BarManager.h"
#include "ui/framework/Tarvik.h"

namespace {
// The static lives inside the function, so it is built on first use and does not depend on the
// initialization order of other files. An empty opener means the real reward popup is used.
ItemTool::RewardPopupOpener& Opener() {
    static ItemTool::RewardPopupOpener opener;
    return opener;
}

void SendInfoUpdate() {
    engine::EventBus::Global().Send(GEvent_Item_Info_Update{});
}

bool IsSkin(GEnum::ItemType type) {
    return type == GEnum::ItemType::Theme_Background || type == GEnum::ItemType::Theme_PhotoFrame ||
           type == GEnum::ItemType::Theme_Efx;
}
}  // namespace

// The whole text must be one number that fits 32 bits: "12" gives 12 and "-5" gives -5, while
// "12x", " 12", "+12", an empty text and an overflowing number all give 0. A caller cannot tell a
// real 0 from a failed parse.
std::int32_t ItemTool::ParseCount(const std::string& param) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(param.data(), param.data() + param.size(), value);
    if (ec != std::errc() || end != param.data() + param.size()) return 0;
    return value;
}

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

// The count is added as given, without a range check, so a negative count lowers the balance. The
// update event is sent even when the type matches no case.
void ItemTool::AddConsumableItem(GEnum::ItemType type, std::int32_t count) {
    switch (type) {
        case GEnum::ItemType::Preview:
            StatusUtil::Preview(StatusUtil::Preview() + count);
            break;
        case GEnum::ItemType::Hint:
            StatusUtil::Hint(StatusUtil::Hint() + count);
            break;
        case GEnum::ItemType::Coin:
            StatusUtil::Coin(StatusUtil::Coin() + count);
            UserInfoManager::Instance().UpdateUserProperties();
            break;
        default:
            break;
    }
    SendInfoUpdate();
}

// The parameter is parsed as the skin's id, so text that is not a number becomes id 0. A
// Collection item also arrives here from AddItem; it matches no case and only causes the two
// updates at the end.
void ItemTool::AddUnConsumableItem(GEnum::ItemType type, const std::string& param) {
    std::int32_t id = ParseCount(param);
    switch (type) {
        case GEnum::ItemType::Theme_Background:
            ThemeManager::Instance().GetBoard(id);
            break;
        case GEnum::ItemType::Theme_Efx:
            ThemeManager::Instance().GetEfx(id);
            break;
        case GEnum::ItemType::Theme_PhotoFrame:
            ThemeManager::Instance().GetPhotoFrame(id);
            break;
        default:
            break;
    }
    SendInfoUpdate();
    UserInfoManager::Instance().UpdateUserProperties();
}

// The count travels as text in the RewardItem and AddItem parses it back, so this shortcut and a
// configured reward follow the same path.
void ItemTool::AddCoin(std::int32_t count, bool isUseAni, std::function<void()> onComplete) {
    AddItem(std::make_shared<RewardItem>(GEnum::ItemType::Coin, std::to_string(count)), isUseAni,
            std::move(onComplete));
}

void ItemTool::AddHint(std::int32_t count, bool isUseAni, std::function<void()> onComplete) {
    AddItem(std::make_shared<RewardItem>(GEnum::ItemType::Hint, std::to_string(count)), isUseAni,
            std::move(onComplete));
}

void ItemTool::AddPreview(std::int32_t count, bool isUseAni, std::function<void()> onComplete) {
    AddItem(std::make_shared<RewardItem>(GEnum::ItemType::Preview, std::to_string(count)), isUseAni,
            std::move(onComplete));
}

void ItemTool::AddItem(std::shared_ptr<RewardItem> data, bool isUseAni, std::function<void()> onComplete,
                       bool /*flyInterval*/) {
    if (!data) {
        BrynLog::StaticLogError("ItemTool", "AddItem without an item: nothing is granted");
        return;
    }
    const GEnum::ItemType type = data->ItemType;
    // This runs before the animation choice, so for a skin the popup is display only: ownership
    // does not depend on it opening.
    if (IsSkin(type) || type == GEnum::ItemType::Collection) AddUnConsumableItem(type, data->ItemParam);
    if (!isUseAni) {
        if (type == GEnum::ItemType::Coin || type == GEnum::ItemType::Hint ||
            type == GEnum::ItemType::Preview)
            AddConsumableItem(type, ParseCount(data->ItemParam));
        return;
    }

    // One message object serves both sends. It is shared because the closing lambda outlives this
    // call, and it carries the item again when Show turns true.
    auto message = std::make_shared<GEvent_CGCoin_Refresh>();
    message->Show = false;
    message->rewardItem = data;
    engine::EventBus::Global().Send(*message);
    // Runs once: the caller's callback is dropped when it has run.
    auto finish = [message, callback = std::make_shared<std::function<void()>>(std::move(onComplete))] {
        message->Show = true;
        engine::EventBus::Global().Send(*message);
        // The callback sits behind a shared pointer, so copies of this lambda share it and the
        // first run empties it for all of them. It is emptied before it is called, so a nested
        // call finds nothing to run.
        if (auto f = std::exchange(*callback, nullptr)) f();
    };
    // No coin would fly, so the popup would never close: show nothing.
    if (type == GEnum::ItemType::Coin && ParseCount(data->ItemParam) < 1) {
        BrynLog::StaticLog("ItemTool", "a grant of {0} coins shows no reward", data->ItemParam);
        finish();
        return;
    }
    // The popup has no view of previews: it would open empty, with no way to close it.
    if (type == GEnum::ItemType::Preview) {
        AddConsumableItem(type, ParseCount(data->ItemParam));
        finish();
        return;
    }
    auto popupData = std::make_shared<PanelPopRewardData>();
    popupData->RewardItem = data;
    popupData->IsShowKorvelAni = true;
    UIPanel* panel =
        Opener() ? Opener()(popupData) : Tarvik::OpenPanel<PanelPopReward>(UILevel::PopUI, popupData);
    // A null panel can come from the custom opener as well as from Tarvik, and both are handled
    // the same way.
    if (!panel) {
        BrynLog::StaticLogError("ItemTool", "the reward popup did not open; the grant completes without it");
        // The popup is what adds counted items; without it they are added here, or the grant would be lost.
        if (type == GEnum::ItemType::Coin || type == GEnum::ItemType::Hint)
            AddConsumableItem(type, ParseCount(data->ItemParam));
        finish();
        return;
    }
    // A popup still open from an earlier grant shows this one now; both grants complete when it closes.
    panel->OnClosed([earlier = std::move(panel->OnClosedAction), finish = std::move(finish)] {
        // The older grant completes first. Its handler was moved out of the panel while this
        // lambda was being built, before OnClosed is called with the new one.
        if (earlier) earlier();
        finish();
    });
}

// Each case compares before it writes, so a refused spend leaves the balance alone: with 3 hints,
// a count of 4 returns false and 3 remain. A count of 0 succeeds and still sends the updates.
bool ItemTool::UseItemCount(GEnum::ItemType type, std::int32_t count) {
    // A negative spend would add to the balance and count as spent.
    if (count < 0) return false;
    switch (type) {
        case GEnum::ItemType::Preview:
            if (StatusUtil::Preview() < count) return false;
            StatusUtil::Preview(StatusUtil::Preview() - count);
            SendInfoUpdate();
            return true;
        case GEnum::ItemType::Hint:
            if (StatusUtil::Hint() < count) return false;
            StatusUtil::Hint(StatusUtil::Hint() - count);
            SendInfoUpdate();
            UserInfoManager::Instance().AddHintUseValue();
            return true;
        case GEnum::ItemType::Coin:
            if (StatusUtil::Coin() < count) return false;
            StatusUtil::Coin(StatusUtil::Coin() - count);
            // Coins also feed a running total of what was spent; hints and previews do not.
            StatusUtil::lt_currency_use(StatusUtil::lt_currency_use() + count);
            UserInfoManager::Instance().UpdateUserProperties();
            SendInfoUpdate();
            // Exists is asked before Instance, and the bar must be initialized, because coins can
            // be spent while no bar is ready to redraw.
            if (BarManager::Exists() && BarManager::Instance().IsInitialized)
                BarManager::Instance().RefreshCoin(true);
            return true;
        default:
            return false;
    }
}

void ItemTool::SetRewardPopupOpener(RewardPopupOpener opener) {
    Opener() = std::move(opener);
}
