// The daily calendar through the game binary and its agent: a player on level 8 who claimed day 1 yesterday
// gets the calendar at the level start with day 2 as today, claims it, and plays on. Its screenshot goes to
// build/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shown;
using e2e::Tree;

constexpr const char* Claim = "PanelPopDailyReward/ImgBox/BtnClaim";
// Points both runs at a loopback address, so what the test sees does not depend on an outside
// server.
constexpr const char* Offline = "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:1/";

class DailyEndToEndTest : public ::testing::Test {
protected:
    json Saved(const std::string& key) { return e2e::Saved(data.Path(), key); }

    // Both game runs use this one folder, so the second starts from the save the first left plus
    // the seeded values. As a fixture member it outlives the games, which are locals of the test
    // body.
    TempFolder data{"quilbex-daily"};
};

}  // namespace

TEST_F(DailyEndToEndTest, TheCalendarOpensAtTheLevelStartTheClaimIsKeptAndPlayGoesOn) {
    std::string error;
    {
        // The first game has quit before the save is seeded, so it cannot write its own values
        // over the seeded ones.
        GameProcess game(data.Path(), {}, {Offline});
        ASSERT_TRUE(game.Connect(error)) << error;
        // Waiting for tiles puts the check below on a level that is up; on a loading screen the
        // calendar would be absent anyway.
        ASSERT_TRUE(e2e::Until(game, [](const json& t) { return !e2e::Tiles(t).empty(); }).held);
        EXPECT_FALSE(Shown(Tree(game), Claim)) << "level 1: no calendar";
        EXPECT_EQ(game.Quit(), 0);
    }
    const auto yesterday = static_cast<std::uint32_t>(std::time(nullptr)) - 86400;
    // Level indexes count from 0, so 7 is level 8. One claim so far makes day 2 the next. The
    // daily record is itself JSON kept as text, hence the dump() here and the parse when it is
    // read back.
    ASSERT_TRUE(e2e::SeedSave(
        data.Path(),
        {{"CurrentNormalLevelIndex", {"i64", 7}},
         {"HighestNormalLevelIndex", {"i64", 7}},
         {"CurrentLevelDataID", {"i32", 7}},
         {"DailyRewardDataStr", {"text", json{{"LastRewardDate", yesterday}, {"RewardTimes", 1}}.dump()}}}));

    GameProcess game(data.Path(), {}, {Offline});
    ASSERT_TRUE(game.Connect(error)) << error;
    ASSERT_TRUE(e2e::Until(game, [](const json& t) { return Shown(t, Claim); }).held)
        << "no calendar at level 8";
    game.Send({{"cmd", "wait"}, {"seconds", 1}});
    auto tree = Tree(game);
    // Cells count from 0 as well: CellDailyReward_1 is day 2 and CellDailyReward_0 is day 1.
    EXPECT_TRUE(Shown(tree, "CellDailyReward_1/FadeHolder/ImgRotateLight")) << "day 2 is today";
    EXPECT_FALSE(Shown(tree, "CellDailyReward_0/FadeHolder/ImgRotateLight"));
    EXPECT_TRUE(Shown(tree, "CellDailyReward_0/ImgRewared")) << "day 1 is claimed";
    // Read while the game runs and before the button is tapped, so the step from 1 to 2 comes from
    // the opening alone.
    auto stored = json::parse(Saved("DailyRewardDataStr").get<std::string>());
    EXPECT_EQ(stored["RewardTimes"], 2) << "claimed as the calendar opens";
    EXPECT_GT(stored["LastRewardDate"].get<std::uint32_t>(), yesterday);

    ASSERT_TRUE(e2e::Shot(game, "daily_calendar.png"));

    e2e::TapIn(game, tree, Claim, {.byPath = true});
    ASSERT_TRUE(e2e::Until(game, [](const json& t) { return !Shown(t, "PanelPopDailyReward"); }).held)
        << "the calendar stays after the claim";

    // Play goes on: a tile dragged home stays home.
    tree = Tree(game);
    auto tiles = e2e::Tiles(tree);
    ASSERT_FALSE(tiles.empty());
    bool moved = false;
    for (const auto& a : tiles) {
        if (a.right == a.current || moved) continue;
        // Finds the tile lying on a's home cell: with a.right 5 and a.current 2, the drag ends on
        // the tile whose current is 5.
        for (const auto& b : tiles)
            if (b.current == a.right && !moved) {
                game.Send({{"cmd", "drag"}, {"from", {a.x, a.y}}, {"to", {b.x, b.y}}, {"seconds", 0.3}});
                game.Send({{"cmd", "wait"}, {"seconds", 0.6}});
                moved = true;
                int right = a.right;
                // The board is read again because `tiles` still holds the positions from before
                // the drag.
                auto after = e2e::Tiles(Tree(game));
                EXPECT_TRUE(std::any_of(after.begin(), after.end(), [right](const auto& t) {
                    return t.right == right && t.current == right;
                }));
            }
    }
    // Fails if no drag was made, since the loops would otherwise end without checking anything.
    EXPECT_TRUE(moved);
    EXPECT_EQ(game.Quit(), 0);
}
