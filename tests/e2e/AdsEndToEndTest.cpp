// The ad side through the game binary and the desktop ad plugin, with short plugin times: the banner stays
// off the start screen and clear of the tool bar in play; a hint video when the hints are used up; a focus
// change over a card; the interstitial after a finished level once past level 7 and the threshold; the
// consent card. Screenshots of the banner, the two cards and the consent card go to build/screenshots.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "GameTree.h"

using nlohmann::json;

namespace {

using e2e::Tiles;

const std::vector<std::string> FastAds = {
    "QUILBEX__AdPlugin__InitSeconds=0.2", "QUILBEX__AdPlugin__LoadSeconds=0.2",
    "QUILBEX__AdPlugin__CountdownSeconds=1", "QUILBEX__AdPlugin__Gdpr=false"};

class AdsEndToEndTest : public ::testing::Test {
protected:
    AdsEndToEndTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quilbex-ads-XXXXXX").string();
        if (mkdtemp(pattern.data())) data = pattern;
        shots = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(shots);
    }
    ~AdsEndToEndTest() override {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    json Tree(GameProcess& game) { return game.Send({{"cmd", "tree"}}); }
    void Wait(GameProcess& game, double seconds) { game.Send({{"cmd", "wait"}, {"seconds", seconds}}); }
    // Game time passes until an object ends in `end`; the last tree.
    json WaitFor(GameProcess& game, const std::string& end, double seconds = 20) {
        json tree;
        for (double t = 0; t < seconds; t += 0.25) {
            tree = Tree(game);
            if (!Find(tree, end).is_null()) return tree;
            Wait(game, 0.25);
        }
        ADD_FAILURE() << "never shown: " << end;
        return tree;
    }
    // Taps the centre of the active object whose path ends in `end`.
    void Tap(GameProcess& game, const std::string& end) {
        auto o = Find(Tree(game), end);
        ASSERT_FALSE(o.is_null()) << end;
        const auto& r = o["rect"];
        auto reply = game.Send({{"cmd", "tap"},
                                {"x", r[0].get<double>() + r[2].get<double>() / 2},
                                {"y", r[1].get<double>() + r[3].get<double>() / 2}});
        EXPECT_TRUE(reply.value("ok", false)) << end << ": " << reply.dump();
    }
    void Shot(GameProcess& game, const std::string& name) {
        auto reply = game.Send({{"cmd", "screenshot"}, {"file", name}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        std::filesystem::copy_file(reply["file"].get<std::string>(), shots + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string Log() { return ReadAll(data + "/" + GameProcess::LogFile); }
    // Whether ThinkingAnalytics got the event, with `key` set to `value` when a key is given.
    bool Tracked(const std::string& name, const std::string& key = "", const std::string& value = "") {
        std::istringstream in(ReadAll(data + "/analytics/thinkinganalytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("name", "") != name) continue;
            if (key.empty() || j.value("parameters", json::object()).value(key, "") == value) return true;
        }
        return false;
    }
    // Values written over the save file of an earlier run.
    void Seed(const json& values) { ASSERT_TRUE(e2e::SeedSave(data, values)); }
    void PlaceOne(GameProcess& game) {
        auto tiles = Tiles(Tree(game));
        for (const auto& a : tiles) {
            if (a.right == a.current) continue;
            for (const auto& b : tiles)
                if (b.current == a.right) {
                    game.Send({{"cmd", "drag"}, {"from", {a.x, a.y}}, {"to", {b.x, b.y}}, {"seconds", 0.3}});
                    Wait(game, 0.6);
                    return;
                }
        }
    }
    bool Solved(GameProcess& game) {
        auto tiles = Tiles(Tree(game));
        for (const auto& t : tiles)
            if (t.right != t.current) return false;
        return true;
    }

    std::string data, shots;
};

}  // namespace

TEST_F(AdsEndToEndTest, BannerHintVideoAndTheFocusOverACard) {
    std::string error;
    {
        GameProcess game(data, {}, FastAds);
        ASSERT_TRUE(game.Connect(error)) << error;
        auto tree = Tree(game);
        if (!Find(tree, "PanelPreload").is_null()) {
            EXPECT_TRUE(Find(tree, "AdSimBanner").is_null());
        }
        // Level 1's tutorial hides the tool bar: its caption says the level is up.
        tree = WaitFor(game, "PanelGame/ImgHeaderBg/TextLevel");
        EXPECT_EQ(game.Quit(), 0);
    }
    Seed({{"Hint", {"i32", 0}},
          {"Coin", {"i32", 0}},
          {"CurrentNormalLevelIndex", {"i64", 3}},
          {"HighestNormalLevelIndex", {"i64", 3}}});
    GameProcess game(data, {}, FastAds);
    ASSERT_TRUE(game.Connect(error)) << error;
    auto tree = WaitFor(game, "AdSimulator/AdSimBanner", 30);
    auto banner = Find(tree, "AdSimBanner");
    auto hint = Find(tree, "PanelGame/RTBtnBg/BtnHint");
    ASSERT_FALSE(banner.is_null());
    ASSERT_FALSE(hint.is_null());
    // Screen rectangles have y up from the bottom: the tool bar starts above the banner's band.
    EXPECT_GE(hint["rect"][1].get<double>(),
              banner["rect"][1].get<double>() + banner["rect"][3].get<double>());
    Shot(game, "ads_banner.png");

    Wait(game, 1);
    Tap(game, "PanelGame/RTBtnBg/BtnHint");
    tree = WaitFor(game, "AdSimulator/AdSimCard", 5);
    ASSERT_FALSE(Find(tree, "AdSimCard").is_null());
    EXPECT_TRUE(Find(tree, "AdSimCard/AdSimClose").is_null());  // not before the countdown
    Shot(game, "ads_rewarded.png");

    ASSERT_TRUE(game.Send({{"cmd", "focus"}, {"focus", false}}).value("ok", false));
    ASSERT_TRUE(game.Send({{"cmd", "focus"}, {"focus", true}}).value("ok", false));
    Wait(game, 0.1);
    EXPECT_TRUE(Tracked("Ad_Open_restricted", "status", "adshowing"));

    WaitFor(game, "AdSimCard/AdSimClose", 3);
    Tap(game, "AdSimCard/AdSimClose");
    Wait(game, 1);
    EXPECT_TRUE(Find(Tree(game), "AdSimCard").is_null());
    EXPECT_TRUE(Tracked("hint_get_rv_cli"));
    EXPECT_EQ(game.Quit(), 0);
    auto save = json::parse(ReadAll(data + "/quilbex.save"), nullptr, false);
    EXPECT_EQ(save["values"]["Hint"][1], 1);
}

TEST_F(AdsEndToEndTest, AFinishedLevelPastLevelSevenShowsTheInterstitial) {
    std::string error;
    {
        GameProcess game(data, {}, FastAds);
        ASSERT_TRUE(game.Connect(error)) << error;
        WaitFor(game, "PanelGame/ImgHeaderBg/TextLevel");
        EXPECT_EQ(game.Quit(), 0);
    }
    Seed({{"CurrentNormalLevelIndex", {"i64", 8}},
          {"HighestNormalLevelIndex", {"i64", 8}},
          {"FinishGameCount", {"i32", 8}}});
    GameProcess game(data, {}, FastAds);
    ASSERT_TRUE(game.Connect(error)) << error;
    WaitFor(game, "AdSimulator/AdSimBanner", 30);
    Wait(game, 1);
    for (int i = 0; i < 200 && !Solved(game); ++i) PlaceOne(game);
    ASSERT_TRUE(Solved(game));
    auto tree = WaitFor(game, "AdSimulator/AdSimCard", 5);
    Shot(game, "ads_interstitial.png");
    WaitFor(game, "AdSimCard/AdSimClose", 3);
    Tap(game, "AdSimCard/AdSimClose");
    Wait(game, 1);
    EXPECT_TRUE(Find(Tree(game), "AdSimCard").is_null());
    EXPECT_NE(ReadAll(data + "/adsim.jsonl").find("\"GameComplete\""), std::string::npos);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(AdsEndToEndTest, ThePlayerSubjectToConsentGetsTheConsentCardAndItsAnswerIsKept) {
    std::string error;
    auto env = FastAds;
    env.back() = "QUILBEX__AdPlugin__Gdpr=true";
    GameProcess game(data, {}, env);
    ASSERT_TRUE(game.Connect(error)) << error;
    WaitFor(game, "AdSimulator/AdSimConsent", 30);
    Shot(game, "ads_consent.png");
    Tap(game, "AdSimConsent/AdSimAccept");
    Wait(game, 0.5);
    EXPECT_TRUE(Find(Tree(game), "AdSimConsent").is_null());
    EXPECT_EQ(game.Quit(), 0);
    auto state = json::parse(ReadAll(data + "/adsim_state.json"), nullptr, false);
    EXPECT_EQ(state["consent"], true);
}
