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

// The enumeration name of an item type ("Theme_PhotoFrame"), as analytics reports it.
inline const char* ItemTypeName(GEnum::ItemType type) {
    switch (type) {
        case GEnum::ItemType::Coin:
            return "Coin";
        case GEnum::ItemType::Theme_Background:
            return "Theme_Background";
        case GEnum::ItemType::Theme_PhotoFrame:
            return "Theme_PhotoFrame";
        case GEnum::ItemType::Hint:
            return "Hint";
        case GEnum::ItemType::Preview:
            return "Preview";
        case GEnum::ItemType::Theme_Efx:
            return "Theme_Efx";
        case GEnum::ItemType::Collection:
            return "Collection";
        default:
            return "None";
    }
}
