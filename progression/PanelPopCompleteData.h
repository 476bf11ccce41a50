// progression/PanelPopCompleteData.h: what the game screen hands the level-complete popup.
#pragma once
#include <memory>

#include "core/LevelData.h"
#include "engine/core/Types.h"
#include "ui/framework/UIPanelData.h"

namespace engine {
class Texture;
}

class PanelPopCompleteData : public UIPanelData {
public:
    std::shared_ptr<engine::Texture> Texture;  // the popup lets it go when it is destroyed
    engine::Vector2 TextureScale{1, 1};        // the board's local scale on the game screen
    engine::Vector3 TexturePosition{};         // the board's world position
    std::shared_ptr<::LevelData> LevelData;
    std::int32_t DiffIndex = 0;
    float Delay = 0.3f;
    bool FirstGuideLevel = false;
    bool Side = false;
    // The newest side level: the game screen has already counted it into CompletedSideLevelProgress.
    bool NewestSideLevel = false;
};
