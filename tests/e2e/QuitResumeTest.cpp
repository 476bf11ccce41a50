// Through the game binary and its agent: `idle` waits until the level is up, tiles are dragged at their hit
// points, and a plain quit (no focus loss before it) keeps the game in progress for the next start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

struct TileAt {
    int right = -1, current = -1;
    double x = 0, y = 0;  // a point inside the tile's shape
};

std::vector<TileAt> Tiles(const json& tree) {
    std::map<std::string, json> hitPoints;
    for (const auto& o : tree["objects"])
        if (o.contains("hitPoint")) hitPoints[o["path"].get<std::string>()] = o["hitPoint"];
    std::vector<TileAt> tiles;
    for (const auto& o : tree["objects"]) {
        if (!o.value("active", false) || !o["components"].contains("Tile")) continue;
        std::string path = o["path"].get<std::string>() + "/";
        const auto& t = o["components"]["Tile"];
        TileAt tile{t["rightIndex"].get<int>(), t["currentIndex"].get<int>()};
        for (const auto& [p, point] : hitPoints)
            if (p.rfind(path, 0) == 0) {
                tile.x = point[0].get<double>();
                tile.y = point[1].get<double>();
            }
        EXPECT_NE(tile.x, 0) << "tile " << path << " has no hit point";
        tiles.push_back(tile);
    }
    return tiles;
}

std::map<int, int> Arrangement(const std::vector<TileAt>& tiles) {
    std::map<int, int> out;
    for (const auto& t : tiles) out[t.right] = t.current;
    return out;
}

json Idle(GameProcess& game) {
    json reply = game.Send({{"cmd", "idle"}, {"seconds", 30}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
    return game.Send({{"cmd", "tree"}});
}

}  // namespace

TEST(QuitResume, AQuitWithoutFocusLossKeepsTheArrangementForTheRestart) {
    TempFolder data("quilbex-quit");
    std::string error;
    std::map<int, int> before;
    {
        GameProcess game(data.Path());
        ASSERT_TRUE(game.Connect(error)) << error;
        auto tiles = Tiles(Idle(game));
        ASSERT_GE(tiles.size(), 2u) << "the level never showed its tiles";
        // Swap the first two tiles by dragging one onto the other at their hit points.
        auto reply = game.Send({{"cmd", "drag"},
                                {"from", {tiles[0].x, tiles[0].y}},
                                {"to", {tiles[1].x, tiles[1].y}},
                                {"seconds", 0.3}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        before = Arrangement(Tiles(Idle(game)));
        EXPECT_NE(before, Arrangement(tiles)) << "the drag moved nothing";
        EXPECT_EQ(game.Quit(), 0);
    }
    GameProcess game(data.Path());
    ASSERT_TRUE(game.Connect(error)) << error;
    EXPECT_EQ(Arrangement(Tiles(Idle(game))), before);
    EXPECT_EQ(game.Quit(), 0);
}
