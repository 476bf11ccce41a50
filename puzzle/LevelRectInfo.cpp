/*
 * Turns a layout text into a list of tiles, all or nothing: the first bad entry rejects the whole
 * layout with an error text, and FormIndexOf is the test each mask name must pass.
 */
#include "puzzle/LevelRectInfo.h"

#include <charconv>
#include <nlohmann/json.hpp>

// The whole rest after the first "_" must be a non-negative integer: "T_12" gives 12, while "T_",
// "T_1a", "T_1_2" and "T_-3" give -1.
int LevelRectInfo::FormIndexOf(const std::string& name) {
    auto at = name.find('_');
    if (at == std::string::npos || at + 1 >= name.size()) return -1;
    int value = -1;
    const char* first = name.data() + at + 1;
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value < 0) return -1;
    return value;
}

std::optional<LevelRectInfo> LevelRectInfo::Parse(const std::string& text, std::string& error) {
    // With exceptions switched off, malformed JSON comes back as a discarded value, tested below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the layout is not a JSON object";
        return std::nullopt;
    }
    LevelRectInfo info;
    // A missing key or a wrong type makes the JSON library throw; the catch turns that and the
    // checks below into the error text.
    try {
        info.LevelVersion = j.value("LevelVersion", 0);
        const auto& list = j.at("TileInfoList");
        if (!list.is_array()) throw std::runtime_error("TileInfoList is not a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            TileInfo t{e.at("X").get<float>(), e.at("Y").get<float>(), e.at("Width").get<float>(),
                       e.at("Height").get<float>(), e.at("Name").get<std::string>()};
            if (t.Width <= 0 || t.Height <= 0)
                throw std::runtime_error("tile " + std::to_string(i) + " has no size");
            if (FormIndexOf(t.Name) < 0)
                throw std::runtime_error("tile " + std::to_string(i) + " has the mask name '" + t.Name + "'");
            info.TileInfoList.push_back(std::move(t));
        }
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return info;
}
