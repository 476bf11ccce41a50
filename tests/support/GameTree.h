// Reading the game through the automation agent in the end-to-end tests: the board's tiles, and a save
// seeded for the next run (files and objects of the tree: GameProcess.h).
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace e2e {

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

namespace e2e {

// The object of an agent `tree` reply whose path ends in `end`, active or not; null when there is none.
inline nlohmann::json FindAny(const nlohmann::json& tree, const std::string& end) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
            return o;
    }
    return nullptr;
}

// Game time passes until an active object ends in `end`; the last tree (a failure when it never shows).
inline nlohmann::json WaitFor(GameProcess& game, const std::string& end, double seconds = 20) {
    nlohmann::json tree;
    for (double t = 0; t < seconds; t += 0.25) {
        tree = game.Send({{"cmd", "tree"}});
        if (!::Find(tree, end).is_null()) return tree;
        game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
    }
    ADD_FAILURE() << "never shown: " << end;
    return tree;
}

// Taps the centre of the active object whose path ends in `end`; false when there is none or the tap fails.
inline bool TapCentre(GameProcess& game, const std::string& end) {
    auto o = ::Find(game.Send({{"cmd", "tree"}}), end);
    if (o.is_null()) return false;
    const auto& r = o["rect"];
    auto reply = game.Send({{"cmd", "tap"},
                            {"x", r[0].get<double>() + r[2].get<double>() / 2},
                            {"y", r[1].get<double>() + r[3].get<double>() / 2}});
    return reply.value("ok", false);
}

}  // namespace e2e
