// The remote configuration through the game binary, the local backend serving its document from a file and
// the desktop ad plugin: a served value changes what the running game does, and "remote_config.json" in the
// data folder wins over the served document for the keys it holds, the others keeping their served values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shown;

class RemoteConfigEndToEndTest : public ::testing::Test {
protected:
    RemoteConfigEndToEndTest() {
        // The banner off and the finished-game threshold of the interstitial lowered from its default 7.
        std::ofstream(served / "remote.json")
            << json{{"adsdk_enable_banner", false}, {"interstitial_ad_scene", 2}};
        dev = std::make_unique<DevServerProcess>(
            DevServerProcess::DefaultPictures(),
            std::vector<std::string>{"--remote-config", served / "remote.json"});
    }
    std::vector<std::string> Env() const {
        return {"QUILBEX__RemoteConfig__Url=" + dev->Base() + "remote-config",
                "QUILBEX__AdPlugin__InitSeconds=0.2", "QUILBEX__AdPlugin__LoadSeconds=0.2",
                "QUILBEX__AdPlugin__CountdownSeconds=1", "QUILBEX__AdPlugin__Gdpr=false"};
    }
    // Game time passes until `done` holds for the tree; false after `seconds`.
    bool WaitUntil(GameProcess& game, const std::function<bool(const json&)>& done, double seconds = 30) {
        return e2e::Until(game, done, seconds).held;
    }
    std::string AdCalls() const { return ReadAll(data / "adsim.jsonl"); }
    static bool Called(const std::string& calls, const char* method) {
        return calls.find(std::string("\"call\":\"") + method + "\"") != std::string::npos;
    }
    void Seed(const json& values) { ASSERT_TRUE(e2e::SeedSave(data.Path(), values)); }
    // Drags tiles onto their places until the board is whole; false when it never is.
    bool Solve(GameProcess& game) {
        for (int i = 0; i < 200; ++i) {
            auto tiles = e2e::Tiles(game.Send({{"cmd", "tree"}}));
            if (tiles.empty()) {  // the board is still being dealt
                game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
                continue;
            }
            auto wrong =
                std::find_if(tiles.begin(), tiles.end(), [](auto& t) { return t.right != t.current; });
            if (wrong == tiles.end()) return true;
            auto place =
                std::find_if(tiles.begin(), tiles.end(), [&](auto& t) { return t.current == wrong->right; });
            if (place == tiles.end()) return false;
            game.Send({{"cmd", "drag"},
                       {"from", {wrong->x, wrong->y}},
                       {"to", {place->x, place->y}},
                       {"seconds", 0.3}});
            game.Send({{"cmd", "wait"}, {"seconds", 0.6}});
        }
        return false;
    }

    TempFolder served{"quilbex-e2e-served"};
    TempFolder data{"quilbex-e2e-remote"};
    std::unique_ptr<DevServerProcess> dev;
};

}  // namespace

TEST_F(RemoteConfigEndToEndTest, AServedValueTakesEffectAndTheDataFolderFileWinsKeyByKey) {
    std::string error;
    {
        // Served alone: the ad plugin starts without a banner unit. Level 1's tutorial hides the tool bar:
        // its caption says the level is up.
        GameProcess game(data.Path(), {}, Env());
        ASSERT_TRUE(game.Connect(error)) << error;
        ASSERT_TRUE(WaitUntil(game, [&](const json& tree) {
            return Shown(tree, "PanelGame/ImgHeaderBg/TextLevel") && Called(AdCalls(), "loadInterstitial");
        }));
        game.Send({{"cmd", "wait"}, {"seconds", 1}});
        EXPECT_FALSE(Shown(game.Send({{"cmd", "tree"}}), "AdSimBanner"));
        EXPECT_FALSE(Called(AdCalls(), "loadBanner"));
        EXPECT_EQ(game.Quit(), 0);
    }

    // The file turns the banner back on and says nothing of the interstitial's threshold.
    std::ofstream(data / "remote_config.json") << R"({"adsdk_enable_banner": true})";
    Seed({{"CurrentNormalLevelIndex", {"i64", 8}},
          {"HighestNormalLevelIndex", {"i64", 8}},
          {"DailyRewardDataStr", e2e::DailyClaimedNow()},
          {"FinishGameCount", {"i32", 3}}});
    GameProcess game(data.Path(), {}, Env());
    ASSERT_TRUE(game.Connect(error)) << error;
    ASSERT_TRUE(WaitUntil(game, [&](const json& tree) {
        return Shown(tree, "PanelGame/RTBtnBg/BtnHint") && Called(AdCalls(), "loadInterstitial");
    }));
    EXPECT_TRUE(Called(AdCalls(), "loadBanner")) << "the file's value wins over the served one";
    game.Send({{"cmd", "wait"}, {"seconds", 1}});
    ASSERT_TRUE(Solve(game));
    // The interstitial comes with the level-complete popup's next.
    ASSERT_TRUE(WaitUntil(
        game, [](const json& tree) { return Shown(tree, "PanelPopComplete/GCBtnBg/BtnNext"); }, 10));
    e2e::Tap(game, "PanelPopComplete/GCBtnBg/BtnNext");
    // Four finished games: below the default threshold, not below the served one.
    ASSERT_TRUE(WaitUntil(
        game, [](const json& tree) { return Shown(tree, "AdSimCard/AdSimClose"); }, 5))
        << "the served threshold holds beside the file";
    EXPECT_NE(AdCalls().find("\"GameComplete\""), std::string::npos);
    e2e::Tap(game, "AdSimCard/AdSimClose");
    // The banner comes up once the interstitial has closed.
    EXPECT_TRUE(WaitUntil(
        game, [](const json& tree) { return Shown(tree, "AdSimulator/AdSimBanner"); }, 5));
    EXPECT_EQ(game.Quit(), 0);
}
