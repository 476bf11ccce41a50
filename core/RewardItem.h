// core/RewardItem.h: one reward: an item type and its parameter (a count in decimal digits for coins, hints
// and previews; a skin's template id; a collection id).
#pragma once
#include <string>
#include <utility>

#include "core/GEnum.h"

class RewardItem {
public:
    RewardItem() = default;
    RewardItem(GEnum::ItemType type, std::string param) : ItemType(type), ItemParam(std::move(param)) {}

    GEnum::ItemType ItemType = GEnum::ItemType::None;
    std::string ItemParam;
};
