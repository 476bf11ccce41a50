// The board as the automation agent's `tree` shows it: each active tile's home and current slot and a point
// inside its shape, the captions, the active buttons; and the drag that sends one misplaced tile home.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameProcess.h"

struct AgentTile {
    int right = -1, current = -1;
    double x = 0, y = 0;  // the hit point: inside the tile's shape, not merely its box
    bool hasPoint = false;
};

inline std::vector<AgentTile> AgentTiles(const nlohmann::json& tree) {
    std::map<std::string, nlohmann::json> hitPoints;
    for (const auto& o : tree["objects"])
        if (o.contains("hitPoint")) hitPoints[o["path"].get<std::string>()] = o["hitPoint"];
    std::vector<AgentTile> tiles;
    for (const auto& o : tree["objects"]) {
        if (!o.value("active", false) || !o["components"].contains("Tile")) continue;
        std::string path = o["path"].get<std::string>() + "/";
        const auto& t = o["components"]["Tile"];
        AgentTile tile{t["rightIndex"].get<int>(), t["currentIndex"].get<int>()};
        for (const auto& [p, point] : hitPoints)
            if (p.rfind(path, 0) == 0) {
                tile.x = point[0].get<double>();
                tile.y = point[1].get<double>();
                tile.hasPoint = true;
            }
        tiles.push_back(tile);
    }
    return tiles;
}

// The text of the active object whose path ends in `pathEnd`; empty when there is none.
inline std::string AgentText(const nlohmann::json& tree, const std::string& pathEnd) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (o.value("active", false) && path.size() >= pathEnd.size() &&
            path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return o.value("text", "");
    }
    return {};
}

// The drag from the first misplaced tile to the tile in its home slot; none when every tile is home.
inline std::optional<nlohmann::json> PlacingDrag(const std::vector<AgentTile>& tiles, double seconds) {
    for (const auto& a : tiles) {
        if (a.right == a.current) continue;
        for (const auto& b : tiles)
            if (b.current == a.right)
                return nlohmann::json{
                    {"cmd", "drag"}, {"from", {a.x, a.y}}, {"to", {b.x, b.y}}, {"seconds", seconds}};
    }
    return std::nullopt;
}

inline nlohmann::json IdleTree(GameProcess& game, double seconds = 30) {
    nlohmann::json reply = game.Send({{"cmd", "idle"}, {"seconds", seconds}});
    if (!reply.value("ok", false)) return reply;
    return game.Send({{"cmd", "tree"}});
}
