#include "puzzle/SaveData.h"

#include <charconv>
#include <nlohmann/json.hpp>

std::string SaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["Status"] = static_cast<std::int32_t>(Status);
    j["DiffIndex"] = DiffIndex;
    j["FormType"] = static_cast<std::int32_t>(FormType);
    if (TilePositionDic) {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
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

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveData d;
    try {
        d.Status = static_cast<GEnum::LevelStatus>(j.at("Status").get<std::int32_t>());
        d.DiffIndex = j.at("DiffIndex").get<std::int32_t>();
        d.FormType = static_cast<GEnum::FormType>(j.at("FormType").get<std::int32_t>());
        const auto& map = j.at("TilePositionDic");
        if (!map.is_null()) {
            if (!map.is_object()) return std::nullopt;
            std::map<std::int32_t, std::int32_t> dic;
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string& key = it.key();
                std::int32_t tile = 0;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), tile);
                if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
                dic[tile] = it.value().get<std::int32_t>();
            }
            d.TilePositionDic = std::move(dic);
        }
        d.GamingTime = j.at("GamingTime").get<double>();
        d.LevelVersion = j.at("LevelVersion").get<std::int32_t>();
        d.Type = static_cast<GEnum::LevelType>(j.at("Type").get<std::int32_t>());
        d.ID = j.at("ID").get<std::int64_t>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return d;
}
