// Reading the game through the automation agent in the end-to-end tests: the board's tiles, objects of the
// tree, the save file and a save seeded for the next run (the steps that drive the game: E2eSteps.h).
#pragma once
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace e2e {

// A value of the save file "quilbex.save" in `dataDir` ("values": {"Key": [type, value]}); null for a key
// never written.
inline nlohmann::json Saved(const std::string& dataDir, const std::string& key) {
    auto doc = nlohmann::json::parse(::ReadAll(dataDir + "/quilbex.save"), nullptr, false);
    if (doc.is_discarded() || !doc["values"].contains(key)) return nullptr;
    return doc["values"][key][1];
}

// Values written over the save file "quilbex.save" of an earlier run in `dataDir`; false when it is
// unreadable.
inline bool SeedSave(const std::string& dataDir, const nlohmann::json& values) {
    std::string file = dataDir + "/quilbex.save";
    auto doc = nlohmann::json::parse(::ReadAll(file), nullptr, false);
    if (doc.is_discarded()) return false;
    for (auto& [k, v] : values.items()) doc["values"][k] = v;
    std::ofstream(file, std::ios::trunc) << doc.dump(1) << "\n";
    return true;
}

// The save value of a daily calendar claimed a moment ago: a seeded player past level 7 starts playing
// without the calendar.
inline nlohmann::json DailyClaimedNow() {
    return nlohmann::json::array(
        {"text", nlohmann::json{{"LastRewardDate", static_cast<std::uint32_t>(std::time(nullptr)) - 1},
                                {"RewardTimes", 1}}
                     .dump()});
}

struct TileView {
    int right, current;
    double x, y;  // centre on screen
};

inline std::vector<TileView> Tiles(const nlohmann::json& tree) {
    std::vector<TileView> tiles;
    for (const auto& o : tree["objects"]) {
        if (!o.value("active", false) || !o.contains("components") || !o["components"].contains("Tile"))
            continue;
        const auto& t = o["components"]["Tile"];
        const auto& r = o["rect"];
        tiles.push_back({t["rightIndex"].get<int>(), t["currentIndex"].get<int>(),
                         r[0].get<double>() + r[2].get<double>() / 2,
                         r[1].get<double>() + r[3].get<double>() / 2});
    }
    return tiles;
}

// The object of an agent `tree` reply whose path ends in `end`, active or not; null when there is none.
inline nlohmann::json FindAny(const nlohmann::json& tree, const std::string& end) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            return o;
    }
    return nullptr;
}

}  // namespace e2e
