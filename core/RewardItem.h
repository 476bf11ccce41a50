// core/RewardItem.h: one reward: an item type and its parameter (a count or an id, as text).
#pragma once
#include <string>
#include <utility>

#include "core/GEnum.h"

class RewardItem {
public:
    RewardItem() = default;
    RewardItem(GEnum::ItemType type, std::string param) : itemType(type), itemParam(std::move(param)) {}

    GEnum::ItemType itemType = GEnum::ItemType::None;
    std::string itemParam;
};
