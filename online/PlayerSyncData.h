// online/PlayerSyncData.h: the player's progress as the backend keeps it, one JSON object whose keys are the
// field names. Keys missing from a reply keep their defaults; a null list reads as empty.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class PlayerSyncData {
public:
    std::string GameVersion;
    std::int32_t HighestLevel = 0;
    std::int32_t HighestLevel_Side = -1;
    std::int32_t SideStartLevel = 0;
    std::int32_t Coin = 0;
    std::int32_t Hint = 0;
    std::vector<std::int32_t> BoardSkin;
    std::vector<std::int32_t> Photoframe;
    std::vector<std::int32_t> Efx;
    std::vector<std::int32_t> Collection;

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // Throws when the value is not an object or a field has the wrong type.
    static PlayerSyncData FromJson(const nlohmann::json& json);
};
