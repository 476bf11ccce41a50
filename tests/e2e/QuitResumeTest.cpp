// Through the game binary and its agent: `idle` waits until the level is up, tiles are dragged at their hit
// points, and a plain quit (no focus loss before it) keeps the game in progress for the next start.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Idle;

std::vector<AgentTile> Tiles(const json& tree) {
    std::vector<AgentTile> tiles = AgentTiles(tree);
    for (const auto& t : tiles) EXPECT_TRUE(t.hasPoint) << "tile " << t.right << " has no hit point";
    return tiles;
}

std::map<int, int> Arrangement(const std::vector<AgentTile>& tiles) {
    std::map<int, int> out;
    for (const auto& t : tiles) out[t.right] = t.current;
    return out;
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
