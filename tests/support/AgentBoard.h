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
    double x = 0, y = 0;    // the hit point: inside the tile's shape, not merely its box
    double cx = 0, cy = 0;  // the centre of its box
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
        const auto& r = o["rect"];
        AgentTile tile{t["rightIndex"].get<int>(), t["currentIndex"].get<int>()};
        tile.cx = r[0].get<double>() + r[2].get<double>() / 2;
        tile.cy = r[1].get<double>() + r[3].get<double>() / 2;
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

// A drag that picks `a` up at its hit point and moves it by the step between the two boxes' centres: the
// game drops a tile on the one under its own centre, so `a` lands centred on `b` whatever its shape.
inline nlohmann::json DragOnto(const AgentTile& a, const AgentTile& b, double seconds) {
    return {{"cmd", "drag"},
            {"from", {a.x, a.y}},
            {"to", {a.x + b.cx - a.cx, a.y + b.cy - a.cy}},
            {"seconds", seconds}};
}

// The drag from the first misplaced tile onto the tile in its home slot; none when every tile is home.
inline std::optional<nlohmann::json> PlacingDrag(const std::vector<AgentTile>& tiles, double seconds) {
    for (const auto& a : tiles) {
        if (a.right == a.current) continue;
        for (const auto& b : tiles)
            if (b.current == a.right) return DragOnto(a, b, seconds);
    }
    return std::nullopt;
}

inline nlohmann::json IdleTree(GameProcess& game, double seconds = 30) {
    nlohmann::json reply = game.Send({{"cmd", "idle"}, {"seconds", seconds}});
    if (!reply.value("ok", false)) return reply;
    return game.Send({{"cmd", "tree"}});
}

// The path of the active object whose path ends in `pathEnd`; empty when there is none.
inline std::string AgentFind(const nlohmann::json& tree, const std::string& pathEnd) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (o.value("active", false) && path.ends_with(pathEnd)) return path;
    }
    return {};
}

// The refresh button of the last-level screen when that screen is up; empty otherwise.
inline std::string LastLevelRefresh(const nlohmann::json& tree) {
    return AgentFind(tree, "RTRefresh/BtnRefresh");
}

// The button a player taps to get past the reward popups that follow a level (or a stage of it), topmost
// first: the reward popup's "later" for a skin, the stage reward's plain claim, the gift box's close, the
// collection box's collect, the rate popup's close, and the level-complete popup's next. Empty when none of
// them is up.
inline std::string RewardPopupButton(const nlohmann::json& tree) {
    for (const char* end : {"PanelPopReward/AddThemeContent/TextLater",
                            "PanelPopStageReward/PanelBase/ImgBaseUI/RTContent/TextClaim",
                            "PanelPopGiftBox/CGBtnHolder/BtnClose", "PanelPopCollectionReward/BtnCollect",
                            "PanelPopRate/PanelBase/ImgBaseUI/BtnClose", "PanelPopComplete/GCBtnBg/BtnNext"})
        if (std::string path = AgentFind(tree, end); !path.empty()) return path;
    return {};
}

// Idle, then game time until a board or the last-level screen is up with no ad card over it; an ad card is
// closed as a player would, once its close button shows, and the reward popups are passed by their buttons.
// The first screen comes from pictures decoded in the background, which the agent's idle does not see. The
// last tree (or the failed reply).
inline nlohmann::json PlayableTree(GameProcess& game, double seconds = 30) {
    nlohmann::json tree = IdleTree(game, seconds);
    for (double t = 0; t < seconds && tree.value("ok", false); t += 0.25) {
        if (std::string close = AgentFind(tree, "AdSimCard/AdSimClose"); !close.empty())
            game.Send({{"cmd", "tap"}, {"path", close}});
        else if (std::string claim = AgentFind(tree, "PanelPopDailyReward/ImgBox/BtnClaim"); !claim.empty())
            game.Send({{"cmd", "tap"}, {"path", claim}});
        else if (std::string next = RewardPopupButton(tree);
                 !next.empty() && AgentFind(tree, "AdSimulator/AdSimCard").empty())
            game.Send({{"cmd", "tap"}, {"path", next}});
        else if (AgentFind(tree, "AdSimulator/AdSimCard").empty() &&
                 (!AgentTiles(tree).empty() || !LastLevelRefresh(tree).empty()))
            return tree;
        game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
        tree = IdleTree(game, seconds);
    }
    return tree;
}
