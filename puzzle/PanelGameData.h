// puzzle/PanelGameData.h: what the level flow hands the game screen: difficulty, level record and picture.
#pragma once
#include <cstdint>
#include <memory>

#include "core/LevelData.h"
#include "engine/gfx/Texture.h"
#include "ui/framework/UIPanelData.h"

class PanelGameData : public UIPanelData {
public:
    std::int32_t DiffIndex = 0;  // 0 Normal, 1 Hard, 2 Expert
    std::shared_ptr<::LevelData> LevelData;
    std::shared_ptr<engine::Texture> Texture;  // 975 x 1300
};
