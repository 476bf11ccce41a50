// puzzle/SaveData.h: the game in progress of the last normal level saved, kept in "GamingData.txt".
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/GEnum.h"

class SaveData {
public:
    GEnum::LevelStatus Status = GEnum::LevelStatus::Gaming;
    std::int32_t DiffIndex = 0;
    GEnum::FormType FormType = GEnum::FormType::Square;
    // RightIndex to current slot; none once the game is finished.
    std::optional<std::map<std::int32_t, std::int32_t>> TilePositionDic;
    double GamingTime = 0;
    std::int32_t LevelVersion = 0;
    GEnum::LevelType Type = GEnum::LevelType::Normal;
    std::int64_t ID = 0;

    // One JSON object with the eight fields in this order; the map's keys as decimal strings.
    std::string ToJson() const;
    // None for an empty or malformed text (a map key that is not a number counts as malformed).
    static std::optional<SaveData> FromJson(const std::string& text);
};
