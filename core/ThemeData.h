// core/ThemeData.h: one skin as the theme screen's list shows it; the theme manager fills it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/GEnum.h"
#include "engine/gfx/Sprite.h"

class ThemeData {
public:
    std::int32_t id = 0;
    GEnum::ItemType CurItemType = GEnum::ItemType::None;
    std::shared_ptr<engine::Sprite> ImgContent;  // the thumbnail
    bool IsChoose = false;                       // the skin in use
    bool IsGot = false;                          // a default row, or in the owned list
    bool IsLive = false;
    bool IsDefault = false;
    bool Canbuy = false;
    std::int32_t UnlockByLevelParam = -1;  // the level index whose start hands it out; -1 none
    std::string SkinName;
    std::shared_ptr<engine::Sprite> CurStateSprite;
    std::string CurStateTxt;
    bool IsRaffleReward = false;
    bool IsNew = false;
    std::int32_t ShowIndex = 0;
    std::int32_t GotIndex = -1;  // position in the owned list
};

// Default entries first, then owned ones, then by ShowIndex.
class ThemeDataComparer {
public:
    // Negative when a comes first, 0 when equal, positive when b comes first.
    int Compare(const ThemeData* a, const ThemeData* b) const {
        if (a == b) return 0;
        if (a->IsDefault != b->IsDefault) return a->IsDefault ? -1 : 1;
        if (a->IsGot != b->IsGot) return a->IsGot ? -1 : 1;
        return a->ShowIndex < b->ShowIndex ? -1 : (a->ShowIndex > b->ShowIndex ? 1 : 0);
    }
};
