// The ad side through the game binary and the desktop ad plugin, with short plugin times: the banner stays
// off the start screen and clear of the tool bar in play; a hint video when the hints are used up; a focus
// change over a card; the interstitial after a finished level once past level 7 and the threshold; the
// consent card. Screenshots of the banner, the two cards and the consent card go to build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::PlaceOne;
using e2e::Shot;
using e2e::Tap;
using e2e::Tiles;
using e2e::Tree;
using e2e::Wait;
using e2e::WaitFor;

const std::vector<std::string> FastAds = {
    "QUILBEX__AdPlugin__InitSeconds=0.2", "QUILBEX__AdPlugin__LoadSeconds=0.2",
    "QUILBEX__AdPlugin__CountdownSeconds=1", "QUILBEX__AdPlugin__Gdpr=false"};

class AdsEndToEndTest : public ::testing::Test {
protected:
    // Whether ThinkingAnalytics got the event, with `key` set to `value` when a key is given.
    bool Tracked(const std::string& name, const std::string& key = "", const std::string& value = "") {
        std::istringstream in(ReadAll(data / "analytics/thinkinganalytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("name", "") != name) continue;
            if (key.empty() || j.value("parameters", json::object()).value(key, "") == value) return true;
        }
        return false;
    }
    // Values written over the save file of an earlier run.
    void Seed(const json& values) { ASSERT_TRUE(e2e::SeedSave(data.Path(), values)); }
    bool Solved(GameProcess& game) {
        auto tiles = Tiles(Tree(game));
        for (const auto& t : tiles)
            if (t.right != t.current) return false;
        return true;
    }

    TempFolder data{"quilbex-ads"};
};

}  // namespace

TEST_F(AdsEndToEndTest, BannerHintVideoAndTheFocusOverACard) {
    std::string error;
    {
        GameProcess game(data.Path(), {}, FastAds);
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
    GameProcess game(data.Path(), {}, FastAds);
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
    EXPECT_EQ(e2e::Saved(data.Path(), "Hint"), 1);
}

TEST_F(AdsEndToEndTest, AFinishedLevelPastLevelSevenShowsTheInterstitial) {
    std::string error;
    {
        GameProcess game(data.Path(), {}, FastAds);
        ASSERT_TRUE(game.Connect(error)) << error;
        WaitFor(game, "PanelGame/ImgHeaderBg/TextLevel");
        EXPECT_EQ(game.Quit(), 0);
    }
    Seed({{"CurrentNormalLevelIndex", {"i64", 8}},
          {"HighestNormalLevelIndex", {"i64", 8}},
          {"DailyRewardDataStr", e2e::DailyClaimedNow()},
          {"FinishGameCount", {"i32", 8}}});
    GameProcess game(data.Path(), {}, FastAds);
    ASSERT_TRUE(game.Connect(error)) << error;
    WaitFor(game, "AdSimulator/AdSimBanner", 30);
    Wait(game, 1);
    for (int i = 0; i < 200 && !Solved(game); ++i) PlaceOne(game);
    ASSERT_TRUE(Solved(game));
    WaitFor(game, "PanelPopComplete/GCBtnBg/BtnNext", 10);
    Tap(game, "PanelPopComplete/GCBtnBg/BtnNext");
    auto tree = WaitFor(game, "AdSimulator/AdSimCard", 5);
    Shot(game, "ads_interstitial.png");
    WaitFor(game, "AdSimCard/AdSimClose", 3);
    Tap(game, "AdSimCard/AdSimClose");
    Wait(game, 1);
    EXPECT_TRUE(Find(Tree(game), "AdSimCard").is_null());
    EXPECT_NE(ReadAll(data / "adsim.jsonl").find("\"GameComplete\""), std::string::npos);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(AdsEndToEndTest, ThePlayerSubjectToConsentGetsTheConsentCardAndItsAnswerIsKept) {
    std::string error;
    auto env = FastAds;
    env.back() = "QUILBEX__AdPlugin__Gdpr=true";
    GameProcess game(data.Path(), {}, env);
    ASSERT_TRUE(game.Connect(error)) << error;
    WaitFor(game, "AdSimulator/AdSimConsent", 30);
    Shot(game, "ads_consent.png");
    Tap(game, "AdSimConsent/AdSimAccept");
    Wait(game, 0.5);
    EXPECT_TRUE(Find(Tree(game), "AdSimConsent").is_null());
    EXPECT_EQ(game.Quit(), 0);
    auto state = json::parse(ReadAll(data / "adsim_state.json"), nullptr, false);
    EXPECT_EQ(state["consent"], true);
}
