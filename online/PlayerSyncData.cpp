/*
 * Converts the progress record to JSON and back. Writing puts out every field, defaults included;
 * reading starts from a default record and fills in what the object holds. Malformed input throws,
 * so a caller gets a whole record or none.
 */
#include "online/PlayerSyncData.h"

#include "online/NetworkUtil.h"

// The ordered type keeps the keys in the order written here, where plain nlohmann::json would sort
// them.
nlohmann::ordered_json PlayerSyncData::ToJson() const {
    return nlohmann::ordered_json{{"GameVersion", GameVersion},
                                  {"HighestLevel", HighestLevel},
                                  {"HighestLevel_Side", HighestLevel_Side},
                                  {"SideStartLevel", SideStartLevel},
                                  {"Coin", Coin},
                                  {"Hint", Hint},
                                  {"BoardSkin", BoardSkin},
                                  {"Photoframe", Photoframe},
                                  {"Efx", Efx},
                                  {"Collection", Collection}};
}

std::string PlayerSyncData::ToJsonText() const {
    return ToJson().dump();
}

PlayerSyncData PlayerSyncData::FromJson(const nlohmann::json& json) {
    NetworkUtil::RequireObject(json);
    PlayerSyncData d;
    using R = NetworkUtil::ResponseData;
    R::ReadField(json, "GameVersion", d.GameVersion);
    R::ReadField(json, "HighestLevel", d.HighestLevel);
    R::ReadField(json, "HighestLevel_Side", d.HighestLevel_Side);
    R::ReadField(json, "SideStartLevel", d.SideStartLevel);
    R::ReadField(json, "Coin", d.Coin);
    R::ReadField(json, "Hint", d.Hint);
    // Pairs each key with a pointer into `d`, so one loop fills all four lists under the same
    // rules.
    for (auto [key, list] : {std::pair{"BoardSkin", &d.BoardSkin}, std::pair{"Photoframe", &d.Photoframe},
                             std::pair{"Efx", &d.Efx}, std::pair{"Collection", &d.Collection}}) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
        for (const auto& id : *it) {
            // The type is tested first, so that get is reached only for integers. 3000000000 is an
            // integer but exceeds the 32-bit maximum of 2147483647 and throws; 3.5 throws already
            // at the type test.
            if (!id.is_number_integer() || !std::in_range<std::int32_t>(id.get<std::int64_t>()))
                throw std::runtime_error(std::string(key) + " holds a value that is no id");
            list->push_back(id.get<std::int32_t>());
        }
    }
    return d;
}
