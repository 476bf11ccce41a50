// Reading the game through the automation agent in the end-to-end tests: files it wrote, objects of its
// tree by the end of their path, the board's tiles; and a save seeded for the next run.
#pragma once
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The active object whose path ends in `end`, or null.
inline nlohmann::json Find(const nlohmann::json& tree, const std::string& end) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (o.value("active", false) && path.size() >= end.size() &&
            path.compare(path.size() - end.size(), end.size(), end) == 0)
            return o;
    }
    return nullptr;
}

// Values written over the save file "quilbex.save" of an earlier run in `dataDir`; false when it is
// unreadable.
inline bool SeedSave(const std::string& dataDir, const nlohmann::json& values) {
    std::string file = dataDir + "/quilbex.save";
    auto doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    if (doc.is_discarded()) return false;
    for (auto& [k, v] : values.items()) doc["values"][k] = v;
    std::ofstream(file, std::ios::trunc) << doc.dump(1) << "\n";
    return true;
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

}  // namespace e2e
