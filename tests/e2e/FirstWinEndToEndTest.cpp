// From the level-complete popup through the game binary, its agent and the desktop ad simulator: the first
// win of the day opens its box after a video, counts it and goes on to the next level. The box's screenshot
// goes to build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shot;
using e2e::Tree;
using e2e::Wait;
using e2e::WaitFor;

constexpr const char* Next = "PanelPopComplete/GCBtnBg/BtnNext";

class FirstWinEndToEndTest : public ::testing::Test {
protected:
    void Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        e2e::Tap(game, end, {.byPath = true, .then = 0.1}, where);
    }
    // Drags tiles home until the level-complete popup shows its next button.
    void Solve(GameProcess& game) {
        for (int i = 0; i < 300; ++i) {
            auto tree = Tree(game);
            if (!AgentFind(tree, Next).empty()) return;
            auto drag = PlacingDrag(AgentTiles(PlayableTree(game)), 0.3);
            if (drag) {
                ASSERT_TRUE(game.Send(*drag).value("ok", false));
            }
            Wait(game, 0.6);
        }
    }
    // A rewarded video watched to its end: the card closed once its close button shows.
    void WatchVideo(GameProcess& game) {
        WaitFor(game, "AdSimCard/AdSimClose", 10);
        Tap(game, "AdSimCard/AdSimClose");
        Wait(game, 1);
    }
    json Saved(const std::string& key) { return e2e::Saved(data.Path(), key); }
    // A first run that makes the save file, then `values` over it.
    void Seed(const json& values, e2e::Here where = {}) {
        if (!e2e::FirstRun(data.Path(), {}, env, where)) return;
        ASSERT_TRUE(e2e::SeedSave(data.Path(), values));
    }
    TempFolder data{"quilbex-firstwin"};
    const std::vector<std::string> env = {
        "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/", "QUILBEX__AdPlugin__InitSeconds=0.2",
        "QUILBEX__AdPlugin__LoadSeconds=0.2", "QUILBEX__AdPlugin__CountdownSeconds=1",
        "QUILBEX__AdPlugin__Gdpr=false"};
};

}  // namespace

TEST_F(FirstWinEndToEndTest, TheFirstWinOfTheDayOpensItsBoxAfterAVideoAndGoesOn) {
    Seed({{"CurrentNormalLevelIndex", {"i64", 3}},
          {"HighestNormalLevelIndex", {"i64", 3}},
          {"FinishGameCount", {"i32", 7}},
          {"LaunchDay", {"i32", 3}}});
    GameProcess game(data.Path(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    Solve(game);
    WaitFor(game, Next, 30);
    Wait(game, 1);
    Tap(game, Next);
    WaitFor(game, "PanelPopFirstComplete/ImgBox/BtnClaim", 15);
    Wait(game, 0.5);
    Shot(game, "first_win_box_game.png");
    Tap(game, "PanelPopFirstComplete/ImgBox/BtnClaim");
    WatchVideo(game);
    EXPECT_EQ(Saved("FirstCompleteRewardTimes"), 1) << "counted when the video has been watched";
    // The box opens, then the reward popup shows the skin; later closes it and the chain goes on.
    WaitFor(game, "PanelPopReward/AddThemeContent/TextLater", 10);
    Wait(game, 0.5);
    Tap(game, "PanelPopReward/AddThemeContent/TextLater");
    auto tree = PlayableTree(game);
    EXPECT_TRUE(AgentFind(tree, "PanelPopFirstComplete").empty());
    EXPECT_EQ(AgentText(tree, "PanelGame/ImgHeaderBg/TextLevel"), "Level 5");
    EXPECT_EQ(game.Quit(), 0);
}
