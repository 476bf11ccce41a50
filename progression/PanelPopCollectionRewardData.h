// progression/PanelPopCollectionRewardData.h: what the level-complete popup hands the collection box.
#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "progression/CollectionData.h"
#include "ui/framework/UIPanelData.h"

class PanelPopCollectionRewardData : public UIPanelData {
public:
    engine::Vector3 AniStartPos{};  // world position of the small box on the level-complete popup
    engine::Handle<engine::Object> OriginBoxPos;       // the small box
    std::shared_ptr<::CollectionData> CollectionData;  // the unlocked collection, or none
    std::int32_t CoinReward = 0;                       // 0 or 200
};
