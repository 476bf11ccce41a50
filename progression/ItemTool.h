// progression/ItemTool.h: counting and changing the player's items. Only the silent changes the game screen
// needs are here so far; every change sends GEvent_Item_Info_Update.
#pragma once
#include <cstdint>
#include <functional>

#include "core/GEnum.h"

class ItemTool {
public:
    // Coins, hints and previews; 0 for any other type.
    static std::int32_t GetItemCount(GEnum::ItemType type);
    // False (and nothing changes) when fewer than `count` are held.
    static bool UseItemCount(GEnum::ItemType type, std::int32_t count);
    static void AddHint(std::int32_t count);
    static void AddPreview(std::int32_t count);
    // Coins; the reward popup comes with the rewards, so every grant is silent for now.
    static void AddCoin(std::int32_t count, bool showReward, std::function<void()> callBack);

    ItemTool() = delete;
};
