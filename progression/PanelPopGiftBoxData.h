// progression/PanelPopGiftBoxData.h: what the level-complete popup hands the gift box.
#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "progression/CollectionData.h"
#include "ui/framework/UIPanelData.h"

class PanelPopGiftBoxData : public UIPanelData {
public:
    bool IsFirstCompleteLevelToday = false;  // passed on, not read
    engine::Vector3 AniStartPos{};           // world position of the small box on the level-complete popup
    engine::Handle<engine::Object> OriginBoxPos;  // the small box, hidden while this popup shows its own
    // No opener sets these three: the collection box has a popup of its own.
    bool FromSideComplete = false;
    std::shared_ptr<CollectionData> CollectionGet;
    std::int32_t CoinGet = 0;
};
