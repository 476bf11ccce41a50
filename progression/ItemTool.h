// progression/ItemTool.h: the one place where the player's holdings change: the coin, hint and preview
// balances and the owned skins. A grant is silent or shown in the reward popup, which then performs the
// coin and hint grants itself as part of its animation. Every change sends GEvent_Item_Info_Update.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/GEnum.h"
#include "core/RewardItem.h"

class UIPanel;
class PanelPopRewardData;

class ItemTool {
public:
    // Coins, hints and previews; 0 for any other type.
    static std::int32_t GetItemCount(GEnum::ItemType type);
    // Adds to the coin, hint or preview balance; other types change nothing.
    static void AddConsumableItem(GEnum::ItemType type, std::int32_t count);
    // Owns the skin `param` names (once); other types only send the update.
    static void AddUnConsumableItem(GEnum::ItemType type, const std::string& param);

    static void AddCoin(std::int32_t count, bool isUseAni = false,
                        std::function<void()> onComplete = nullptr);
    static void AddHint(std::int32_t count, bool isUseAni = false,
                        std::function<void()> onComplete = nullptr);
    // The popup shows no previews: an animated grant adds them at once and completes without it.
    static void AddPreview(std::int32_t count, bool isUseAni = true,
                           std::function<void()> onComplete = nullptr);
    // The central grant. A skin is owned at once; without animation the counted kinds are added at once and
    // `onComplete` is never called; with it the reward popup opens and `onComplete` runs once after it has
    // closed (a grant made while the popup is open shows in it, and both complete when it closes). An
    // animated coin grant below 1 shows nothing and completes at once. `flyInterval` has no effect.
    static void AddItem(std::shared_ptr<RewardItem> data, bool isUseAni = false,
                        std::function<void()> onComplete = nullptr, bool flyInterval = true);
    // Spends `count`: false (and nothing changes) when fewer are held, when `count` is negative, or for a
    // type that is not counted.
    static bool UseItemCount(GEnum::ItemType type, std::int32_t count = 1);

    // How the animated path opens the reward popup; tests put a stand-in panel here. Null restores the
    // reward popup.
    using RewardPopupOpener = std::function<UIPanel*(std::shared_ptr<PanelPopRewardData>)>;
    static void SetRewardPopupOpener(RewardPopupOpener opener);

    // A count parameter as a number; 0 when it is not one.
    static std::int32_t ParseCount(const std::string& param);

    ItemTool() = delete;
};
