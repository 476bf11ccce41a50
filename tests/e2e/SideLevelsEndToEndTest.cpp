// Side levels, tutorials and the level list through the game binary and its agent, headless: the first
// level's hand until it is solved; the first side level reached after level 10 (from the local backend's
// challenge list) with its intro and tutorial; a later side level run out of steps and continued for coins;
// and the last-level screen's way into the level list and back to a level. Screenshots go to
// build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "PatternPicture.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

// Plays side levels and the level list by polling JSON snapshots of the game's object tree and
// sending taps, drags and waits back. A test usually seeds a save by running the game once and
// writing values over it, then starts the game on the same folder, drives it and compares both the
// tree and the saved values. A snapshot does not follow the game, so the tree is read again after
// an action before anything is checked. Tiles carry a home index and a present index, and the swap
// choices rest on comparing the two.
struct BoardTile {
    int right = -1, current = -1, form = 0;
    bool moveable = true, hidden = false;
    AgentTile at;
};

// Joins two views of one snapshot: the Tile components give indices and flags, AgentTiles gives
// the points a drag needs. The home index is the key, because the present index changes with each
// swap. A tile without a matching point keeps a default `at`.
std::vector<BoardTile> BoardTiles(const json& tree) {
    std::vector<AgentTile> points = AgentTiles(tree);
    std::vector<BoardTile> out;
    for (const auto& o : tree["objects"]) {
        // Inactive objects are skipped before their components are looked at, so only tiles in
        // play are counted.
        if (!o.value("active", false) || !o["components"].contains("Tile")) continue;
        const auto& t = o["components"]["Tile"];
        BoardTile b;
        b.right = t["rightIndex"].get<int>();
        b.current = t["currentIndex"].get<int>();
        // These three have fallbacks, so a tile that reports no flags counts as form 0, free to
        // move and not hidden.
        b.form = t.value("formIndex", 0);
        b.moveable = t.value("moveable", true);
        b.hidden = t.value("hidden", false);
        for (const auto& p : points)
            if (p.right == b.right) b.at = p;
        out.push_back(b);
    }
    return out;
}

using e2e::Ok;
using e2e::Saved;
using e2e::Shot;
using e2e::Tree;
using e2e::Wait;

// Taps by path, then a moment for the screen to answer.
constexpr e2e::Tapping ByPath{.byPath = true, .then = 0.1};

// The broken flags of the game screen's heart widgets, in order.
std::vector<bool> Hearts(const json& tree) {
    // The order is that of the tree's object list, and a heart without a broken flag counts as
    // whole. Callers compare with a vector of five, so a missing or extra heart fails as well as a
    // wrong flag.
    std::vector<bool> out;
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (path.find("PanelGame/RTHeartsHolder/SPHeart") == std::string::npos) continue;
        if (o.contains("components") && o["components"].contains("SPHeart"))
            out.push_back(o["components"]["SPHeart"].value("broken", false));
    }
    return out;
}

class SideLevelsEndToEndTest : public ::testing::Test {
protected:
    std::string Dir() const { return data.Path(); }
    // Game time passes until an active object's path ends in `end`; its path, or empty.
    static std::string WaitFor(GameProcess& game, const std::string& end, double seconds = 30) {
        // The budget counts passes, not measured time: 30 seconds gives 120 passes of 0.25, and a
        // pass that closes an ad uses one up without sending a wait.
        for (double t = 0; t < seconds; t += 0.25) {
            json tree = Tree(game);
            // An interstitial after a level is closed as a player would.
            if (std::string close = AgentFind(tree, "AdSimCard/AdSimClose"); !close.empty()) {
                // The snapshot is older than this tap, so the loop starts over with a new one
                // before it searches for anything else.
                game.Send({{"cmd", "tap"}, {"path", close}});
                continue;
            }
            // So is the level-complete popup, by its next button.
            if (std::string next = RewardPopupButton(tree); !next.empty() && AgentFind(tree, end).empty() &&
                                                            AgentFind(tree, "AdSimulator/AdSimCard").empty())
                game.Send({{"cmd", "tap"}, {"path", next}});
            // This still searches the snapshot taken before the next button was tapped. That tap
            // happens only when `end` is absent from it, so such a pass goes on to the wait below.
            std::string path = AgentFind(tree, end);
            // A target found while an ad card is up is not returned, since the caller would tap it
            // under the card.
            if (!path.empty() && AgentFind(tree, "AdSimulator/AdSimCard").empty()) return path;
            game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
            game.Send({{"cmd", "idle"}, {"seconds", 5}});
        }
        // Running out of time is no failure by itself; callers that need the object must check for
        // an empty path.
        return {};
    }
    static void Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        e2e::Tap(game, end, ByPath, where);
    }
    // Runs the game once so that the save file exists, then writes `values` over it.
    void Seed(const json& values, const std::vector<std::string>& env, e2e::Here where = {}) {
        // The save must exist before it can be written over, so a failed first run ends the
        // seeding here.
        if (!e2e::FirstRun(Dir(), {}, env, where)) return;
        // Today's calendar is claimed: these players go straight to their level.
        json seeded = {{"DailyRewardDataStr", e2e::DailyClaimedNow()}};
        // The test's own values are merged last and win over the calendar default if both name the
        // same key.
        seeded.update(values);
        ASSERT_TRUE(e2e::SeedSave(Dir(), seeded));
    }
    // A local backend whose lists hold `count` copies of one picture.
    static std::unique_ptr<DevServerProcess> Backend(int count) {
        // Names count from 01.png, so a count of 2 gives 01.png and 02.png. The single leading
        // zero keeps them two digits wide up to 9.
        std::vector<DevServerProcess::Picture> pictures;
        for (int i = 1; i <= count; ++i) pictures.push_back({"0" + std::to_string(i) + ".png", PatternPng()});
        return std::make_unique<DevServerProcess>(pictures);
    }
    // Finishes the level on screen with the test build's skip button, then waits for the side level.
    void SkipIntoSideLevel(GameProcess& game) {
        // The board must be up with tiles on it before the skip button is tapped.
        ASSERT_FALSE(AgentTiles(PlayableTree(game)).empty());
        Tap(game, "RTChect/BtnCheatSkip");
        // WaitFor also taps the next button of the level-complete popup, which is how the finished
        // level gives way to the intro.
        ASSERT_FALSE(WaitFor(game, "PanelPopSideInfo/ImgBox/BtnStart").empty()) << "no side-level intro";
        game.Send({{"cmd", "idle"}, {"seconds", 10}});
        Wait(game, 0.6);
    }

    // Saved values that reach side level 2 by finishing level 15, the tutorial done, with `coins`.
    static json LaterSideLevel(int coins) {
        // Indices count from zero, so 14 is level 15. Each value is a pair of type tag and number.
        // Special index 0 with the guide at 10 makes the next side level the second one, without
        // its tutorial.
        return {{"CurrentNormalLevelIndex", {"i64", 14}},
                {"HighestNormalLevelIndex", {"i64", 14}},
                {"MinSideLevelStartLevel", {"i64", 13}},
                {"CurrentSpecialLevelIndex", {"i64", 0}},
                {"HighestSpecialLevelIndex", {"i64", 0}},
                {"SideLevelGuideState", {"i32", 10}},
                {"Coin", {"i32", coins}}};
    }
    // Ends with the popup open and untapped, so each test can take its own way of continuing.
    void RunOutOfSteps(GameProcess& game, const std::string& offered, bool takeShots);

    // Holds the save that the seeding run, the game under test and the Saved checks share.
    // GoogleTest builds a new fixture for each test.
    TempFolder data{"quilbex-side"};
};

TEST_F(SideLevelsEndToEndTest, AFreshStartShowsTheHandUntilTheFirstLevelIsSolved) {
    // Nothing is seeded here, so the game starts without a save and opens level 1.
    GameProcess game(Dir(), {}, {"QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/"});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = PlayableTree(game);
    ASSERT_EQ(AgentText(tree, "PanelGame/ImgHeaderBg/TextLevel"), "Level 1");
    EXPECT_FALSE(AgentFind(tree, "RTBoard/imgguidehand").empty()) << "no hand on the first level";
    Wait(game, 0.5);
    Shot(game, "guide_hand.png");
    // Each drag is worked out from a new tree, because the one before it moved tiles. The loop
    // ends early once no placing drag is left, and eight is the upper limit.
    for (int i = 0; i < 8; ++i) {
        auto drag = PlacingDrag(AgentTiles(Tree(game)), 0.3);
        if (!drag) break;
        Ok(game, *drag);
        Wait(game, 0.6);
    }
    tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "imgguidehand").empty()) << "the hand outlived the solved level";
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(SideLevelsEndToEndTest, TheFirstSideLevelOpensItsIntroThenTheTutorialFreesEveryTileAfterOneSwap) {
    auto dev = Backend(2);
    const std::vector<std::string> env = {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev->Base()};
    // Index 9 is level 10, so skipping the level on screen leads to the first side level.
    Seed({{"CurrentNormalLevelIndex", {"i64", 9}}, {"HighestNormalLevelIndex", {"i64", 9}}}, env);
    GameProcess game(Dir(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    SkipIntoSideLevel(game);
    EXPECT_EQ(Saved(Dir(), "NewSide"), false) << "the intro clears NewSide";
    Shot(game, "side_intro.png");
    Tap(game, "PanelPopSideInfo/ImgBox/BtnStart");
    Wait(game, 1.5);
    json tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "PanelPopSideInfo").empty());
    ASSERT_FALSE(AgentFind(tree, "PanelGame/ImgMask").empty()) << "the steps are not explained";
    Shot(game, "side_tutorial_steps.png");
    // The guide state is followed through the save: 0 while the steps are explained, 2 once the
    // mask is tapped away, 10 after the swap.
    EXPECT_EQ(Saved(Dir(), "SideLevelGuideState"), 0);
    e2e::TapIn(game, tree, "PanelGame/ImgMask", ByPath);
    Wait(game, 0.5);
    tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "PanelGame/ImgMask").empty());
    EXPECT_EQ(Saved(Dir(), "SideLevelGuideState"), 2);
    auto tiles = BoardTiles(tree);
    // Of the eight tiles, only those with home index 4 and 7 can be moved at this stage, and the
    // same two are hidden.
    ASSERT_EQ(tiles.size(), 8u);
    // This and `target` point into `tiles`, which must stay unchanged until the drag has been
    // sent.
    const BoardTile* four = nullptr;
    for (const auto& t : tiles) {
        EXPECT_EQ(t.moveable, t.right == 4 || t.right == 7) << "tile " << t.right;
        EXPECT_EQ(t.hidden, t.right == 4 || t.right == 7) << "tile " << t.right;
        if (t.right == 4) four = &t;
    }
    ASSERT_TRUE(four);
    // The first choice is the tile sitting in place 4, since swapping with it brings tile 4 home.
    // Both tiles must have the same form.
    const BoardTile* target = nullptr;
    for (const auto& t : tiles)
        if (t.right != 4 && t.form == four->form && t.current == 4) target = &t;
    // With no such tile in place 4, the first other tile of the same form is taken, as any swap
    // should end the tutorial step.
    for (const auto& t : tiles)
        if (!target && t.right != 4 && t.form == four->form) target = &t;
    ASSERT_TRUE(target);
    Ok(game, DragOnto(four->at, target->at, 0.3));
    Wait(game, 0.8);
    tree = Tree(game);
    for (const auto& t : BoardTiles(tree)) EXPECT_TRUE(t.moveable) << "tile " << t.right << " still held";
    EXPECT_EQ(Saved(Dir(), "SideLevelGuideState"), 10);
    EXPECT_EQ(game.Quit(), 0);
}

// Side level 2, reached after level 15 with `coins`, played out of steps by swaps that place nothing; the
// out-of-steps popup's offered continue is `offered`.
void SideLevelsEndToEndTest::RunOutOfSteps(GameProcess& game, const std::string& offered, bool takeShots) {
    SkipIntoSideLevel(game);
    Tap(game, "PanelPopSideInfo/ImgBox/BtnStart");
    Wait(game, 1);
    json tree = Tree(game);
    EXPECT_EQ(AgentText(tree, "PanelGame/ImgHeaderBg/TextLevel"), "Special 2");
    EXPECT_EQ(Hearts(tree), std::vector<bool>(5, false));
    int hidden = 0;
    // A bool adds as 0 or 1, so the sum is the number of hidden tiles.
    for (const auto& t : BoardTiles(tree)) hidden += t.hidden;
    EXPECT_EQ(hidden, 2);
    if (takeShots) Shot(game, "side_hidden_tiles.png");
    // One swap for each of the five hearts. The tiles are read again each time, as the last swap
    // changed their places.
    for (int swap = 0; swap < 5; ++swap) {
        auto tiles = BoardTiles(Tree(game));
        bool done = false;
        for (const auto& a : tiles)
            for (const auto& b : tiles)
                if (!done && a.right != b.right && a.form == b.form && a.current != a.right &&
                    b.current != b.right && a.right != b.current && b.right != a.current) {
                    // Neither tile is home and neither would land there. Tile 2 in place 5 and
                    // tile 7 in place 3 qualify, ending in 3 and 5; tile 2 in place 5 and tile 5
                    // in place 2 do not, as the swap would place both. `done` stops further drags
                    // from the now outdated points.
                    Ok(game, DragOnto(a.at, b.at, 0.3));
                    done = true;
                }
        ASSERT_TRUE(done) << "no swap placing nothing is left";
        Wait(game, 0.7);
    }
    EXPECT_EQ(Saved(Dir(), "CurrentHeart"), 0);
    EXPECT_EQ(Hearts(Tree(game)), std::vector<bool>(5, true));
    // The path is matched by its end, so BtnContinue is not mistaken for BtnContinueCoin.
    ASSERT_FALSE(WaitFor(game, "PanelPopNoStep/ImgBox/BtnHolder/" + offered, 10).empty())
        << "no out-of-steps popup offering " << offered;
    Wait(game, 3.5);
    if (takeShots) Shot(game, "out_of_steps.png");
}

TEST_F(SideLevelsEndToEndTest, ALaterSideLevelRunsOutOfStepsAndTheCoinContinueBringsBackFiveHearts) {
    auto dev = Backend(3);
    const std::vector<std::string> env = {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev->Base()};
    Seed(LaterSideLevel(800), env);
    GameProcess game(Dir(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    RunOutOfSteps(game, "BtnContinueCoin", true);
    json tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "BtnHolder/BtnContinue").empty()) << "the video continue shows beside coins";
    e2e::TapIn(game, tree, "BtnHolder/BtnContinueCoin", ByPath);
    Wait(game, 1);
    tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "PanelPopNoStep").empty());
    EXPECT_EQ(Hearts(tree), std::vector<bool>(5, false));
    EXPECT_EQ(Saved(Dir(), "CurrentHeart"), 5);
    // The continue costs 500, so 800 coins leave 300.
    EXPECT_EQ(Saved(Dir(), "Coin"), 300);
    EXPECT_EQ(Saved(Dir(), "StepAddTimes"), 1);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(SideLevelsEndToEndTest, ShortOfCoinsTheVideoContinueRunsThroughTheAdAndBringsBackFiveHearts) {
    auto dev = Backend(3);
    std::vector<std::string> env = {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev->Base(),
                                    "QUILBEX__AdPlugin__InitSeconds=0.2",
                                    "QUILBEX__AdPlugin__LoadSeconds=0.2",
                                    "QUILBEX__AdPlugin__CountdownSeconds=1", "QUILBEX__AdPlugin__Gdpr=false"};
    // One coin short of the 500 that the coin continue costs, so the popup has to offer the video
    // instead.
    Seed(LaterSideLevel(499), env);
    GameProcess game(Dir(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    RunOutOfSteps(game, "BtnContinue", false);
    Tap(game, "BtnHolder/BtnContinue");
    std::string close;
    // The shared WaitFor cannot be used here: it closes an ad by itself and returns no path while
    // the card is up. This loop allows 40 waits of 0.25, or 10 seconds of game time.
    for (int i = 0; i < 40 && close.empty(); ++i) {
        Wait(game, 0.25);
        close = AgentFind(Tree(game), "AdSimCard/AdSimClose");
    }
    ASSERT_FALSE(close.empty()) << "no rewarded video";
    EXPECT_FALSE(AgentFind(Tree(game), "PanelPopNoStep").empty()) << "the popup went before the video ended";
    // `close` is a whole path, which also matches as its own ending.
    Tap(game, close);
    Wait(game, 1);
    json tree = Tree(game);
    EXPECT_TRUE(AgentFind(tree, "PanelPopNoStep").empty());
    EXPECT_EQ(Hearts(tree), std::vector<bool>(5, false));
    EXPECT_EQ(Saved(Dir(), "CurrentHeart"), 5);
    // The coins are untouched, so the hearts were paid for by the video alone.
    EXPECT_EQ(Saved(Dir(), "Coin"), 499);
    EXPECT_EQ(Saved(Dir(), "StepAddTimes"), 1);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(SideLevelsEndToEndTest, TheLastLevelScreenLeadsThroughTheLevelListToALevel) {
    const std::vector<std::string> env = {"QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/"};
    // Index 25 is past the last level to play, which brings up the last-level screen instead of a
    // board.
    Seed({{"CurrentNormalLevelIndex", {"i64", 25}}, {"HighestNormalLevelIndex", {"i64", 25}}}, env);
    GameProcess game(Dir(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = PlayableTree(game);
    ASSERT_FALSE(LastLevelRefresh(tree).empty()) << "not the last-level screen";
    e2e::TapIn(game, tree, "RTRefresh/BtnRefreshMenu", ByPath);
    std::string group = WaitFor(game, "LevelGroupList/Viewport/Content/CellTemplate", 5);
    ASSERT_FALSE(group.empty()) << "no level list";
    tree = Tree(game);
    EXPECT_FALSE(AgentFind(tree, "PanelLevel/BtnClose").empty());
    EXPECT_EQ(AgentText(tree, "CellTemplate/TextGroupRage"), "Lv 1-100");
    Wait(game, 0.5);
    Shot(game, "level_list_groups.png");
    Tap(game, group);
    Wait(game, 0.5);
    tree = Tree(game);
    // Every cell bears its template's name: level 3's is tapped where its number shows.
    json three;
    // The text must equal 3 exactly, so cells such as 13 or 30 are passed over. `three` stays null
    // if no active cell matches.
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        if (o.value("active", false) && path.ends_with("CellTemplate/TextLevelIndex/Text") &&
            o.value("text", "") == "3")
            three = o;
    }
    ASSERT_FALSE(three.is_null()) << "no cell for level 3 in the grid";
    Shot(game, "level_list_grid.png");
    auto at = e2e::Middle(three);
    // Tapped by point, because a path would fit all the cells alike.
    Ok(game, {{"cmd", "tap"}, {"x", at[0]}, {"y", at[1]}});
    tree = PlayableTree(game);
    EXPECT_EQ(AgentText(tree, "PanelGame/ImgHeaderBg/TextLevel"), "Level 3");
    EXPECT_TRUE(AgentFind(tree, "PanelLevel").empty());
    // Level 3 is stored as index 2.
    EXPECT_EQ(Saved(Dir(), "CurrentNormalLevelIndex"), 2);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
