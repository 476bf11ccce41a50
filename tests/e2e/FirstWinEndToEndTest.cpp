// From the level-complete popup through the game binary, its agent and the desktop ad simulator: the first
// win of the day opens its box after a video, counts it and goes on to the next level. The box's screenshot
// goes to build/screenshots.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "GameProcess.h"
#include "GameTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* Next = "PanelPopComplete/GCBtnBg/BtnNext";

class FirstWinEndToEndTest : public ::testing::Test {
protected:
    FirstWinEndToEndTest() {
        std::string pattern = (fs::temp_directory_path() / "quilbex-firstwin-XXXXXX").string();
        if (mkdtemp(pattern.data())) data = pattern;
        shots = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
        fs::create_directories(shots);
        env = {"QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/", "QUILBEX__AdPlugin__InitSeconds=0.2",
               "QUILBEX__AdPlugin__LoadSeconds=0.2", "QUILBEX__AdPlugin__CountdownSeconds=1",
               "QUILBEX__AdPlugin__Gdpr=false"};
    }
    ~FirstWinEndToEndTest() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    json Tree(GameProcess& game) { return game.Send({{"cmd", "tree"}}); }
    void Wait(GameProcess& game, double seconds) { game.Send({{"cmd", "wait"}, {"seconds", seconds}}); }
    json WaitFor(GameProcess& game, const std::string& end, double seconds = 20) {
        json tree;
        for (double t = 0; t < seconds; t += 0.25) {
            tree = Tree(game);
            if (!AgentFind(tree, end).empty()) return tree;
            Wait(game, 0.25);
        }
        ADD_FAILURE() << "never shown: " << end;
        return tree;
    }
    void Tap(GameProcess& game, const std::string& end) {
        std::string path = AgentFind(Tree(game), end);
        ASSERT_FALSE(path.empty()) << end;
        EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"path", path}}).value("ok", false)) << end;
        Wait(game, 0.1);
    }
    void Shot(GameProcess& game, const std::string& name) {
        auto reply = game.Send({{"cmd", "screenshot"}, {"file", name}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        fs::copy_file(reply["file"].get<std::string>(), shots + "/" + name,
                      fs::copy_options::overwrite_existing);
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
    json Saved(const std::string& key) {
        auto j = json::parse(ReadAll(data + "/quilbex.save"), nullptr, false);
        if (j.is_discarded() || !j["values"].contains(key)) return nullptr;
        return j["values"][key][1];
    }
    // A first run that makes the save file, then `values` over it.
    void Seed(const json& values) {
        {
            GameProcess game(data, {}, env);
            std::string error;
            ASSERT_TRUE(game.Connect(error)) << error;
            PlayableTree(game);
            ASSERT_EQ(game.Quit(), 0);
        }
        ASSERT_TRUE(e2e::SeedSave(data, values));
    }
    std::string data, shots;
    std::vector<std::string> env;
};

}  // namespace

TEST_F(FirstWinEndToEndTest, TheFirstWinOfTheDayOpensItsBoxAfterAVideoAndGoesOn) {
    Seed({{"CurrentNormalLevelIndex", {"i64", 3}},
          {"HighestNormalLevelIndex", {"i64", 3}},
          {"FinishGameCount", {"i32", 7}},
          {"LaunchDay", {"i32", 3}}});
    GameProcess game(data, {}, env);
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
