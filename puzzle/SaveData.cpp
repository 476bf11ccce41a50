/*
 * Turns a game in progress into JSON text and back. Both directions use the same field names,
 * write enums as integers and stand null for an absent tile map. Reading gives a record only when
 * each field is present, of the right kind and in range; otherwise it gives none, so a caller does
 * not meet a half-filled one.
 */
#include "puzzle/SaveData.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

std::string SaveData::ToJson() const {
    // The ordered type keeps the order of insertion; plain json would sort the keys by name.
    nlohmann::ordered_json j;
    j["Status"] = static_cast<std::int32_t>(Status);
    j["DiffIndex"] = DiffIndex;
    j["FormType"] = static_cast<std::int32_t>(FormType);
    if (TilePositionDic) {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        // JSON keys must be strings: tile 12 in slot 3 becomes "12": 3.
        for (auto [tile, slot] : *TilePositionDic) map[std::to_string(tile)] = slot;
        j["TilePositionDic"] = std::move(map);
    } else {
        j["TilePositionDic"] = nullptr;
    }
    j["GamingTime"] = GamingTime;
    j["LevelVersion"] = LevelVersion;
    j["Type"] = static_cast<std::int32_t>(Type);
    j["ID"] = ID;
    return j.dump();
}

namespace {

// An integer of T's range; a real or an out-of-range number is no record (a wrapped one would be a wrong
// one).
template <class T>
T Integer(const nlohmann::json& j) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. For a
    // 32-bit field 2147483647 passes, 2147483648 fails, -1 passes by the second branch, and 3.0 is
    // a real and fails both.
    bool fits = j.is_number_unsigned()
                    ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                    : j.is_number_integer() && std::in_range<T>(j.get<std::int64_t>());
    // Thrown so that the catch in FromJson handles it like a field that at() does not find.
    if (!fits) throw std::out_of_range("not an integer of its field");
    return static_cast<T>(j.get<std::int64_t>());
}

}  // namespace

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value, which the next line checks.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveData d;
    try {
        d.Status = static_cast<GEnum::LevelStatus>(Integer<std::int32_t>(j.at("Status")));
        d.DiffIndex = Integer<std::int32_t>(j.at("DiffIndex"));
        d.FormType = static_cast<GEnum::FormType>(Integer<std::int32_t>(j.at("FormType")));
        const auto& map = j.at("TilePositionDic");
        // Null leaves the optional empty, while {} gives a map with no entries.
        if (!map.is_null()) {
            if (!map.is_object()) return std::nullopt;
            std::map<std::int32_t, std::int32_t> dic;
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string& key = it.key();
                std::int32_t tile = 0;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), tile);
                // from_chars stops at the first character that does not fit: "12a" gives 12
                // without an error, and only the end pointer shows the rest.
                if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
                dic[tile] = Integer<std::int32_t>(it.value());
            }
            d.TilePositionDic = std::move(dic);
        }
        d.GamingTime = j.at("GamingTime").get<double>();
        d.LevelVersion = Integer<std::int32_t>(j.at("LevelVersion"));
        d.Type = static_cast<GEnum::LevelType>(Integer<std::int32_t>(j.at("Type")));
        d.ID = Integer<std::int64_t>(j.at("ID"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return d;
}
