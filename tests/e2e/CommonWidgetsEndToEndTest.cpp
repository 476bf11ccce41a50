// The common widgets through the game binary and its automation agent, headless: a hint tap with no hint, no
// coins and no video shows the "video preparing" toast over the game screen until its fade has run; the
// test popup (F9, test builds) shows the top bar, lends it the coin button and gives it back on close.
// Screenshots of both go to build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Shot;
using e2e::Tree;
using e2e::Wait;

// No video is ever ready; the texts are the English ones.
const std::vector<std::string> NoAdsEnglish = {"QUILBEX__AdPlugin__Enabled=false", "LANG=en_US.UTF-8",
                                               "LC_ALL=en_US.UTF-8", "LC_MESSAGES=en_US.UTF-8"};
constexpr const char* HintButton = "PanelGame/RTBtnBg/BtnHint";
// The caption says a level is up; level 1's tutorial hides the tool bar.
constexpr const char* LevelCaption = "PanelGame/ImgHeaderBg/TextLevel";
constexpr const char* ToastText = "imgtoast/ImgToastBg/TextContent";

class CommonWidgetsEndToEndTest : public ::testing::Test {
protected:
    TempFolder data{"quilbex-widgets"};
};

}  // namespace

TEST_F(CommonWidgetsEndToEndTest, AHintWithNothingToPayShowsTheToastUntilItHasFaded) {
    std::string error;
    {
        GameProcess game(data.Path(), {}, NoAdsEnglish);
        ASSERT_TRUE(game.Connect(error)) << error;
        e2e::WaitFor(game, LevelCaption);
        EXPECT_EQ(game.Quit(), 0);
    }
    ASSERT_TRUE(e2e::SeedSave(data.Path(), {{"Hint", {"i32", 0}},
                                            {"Coin", {"i32", 0}},
                                            {"CurrentNormalLevelIndex", {"i64", 1}},
                                            {"HighestNormalLevelIndex", {"i64", 1}}}));
    GameProcess game(data.Path(), {}, NoAdsEnglish);
    ASSERT_TRUE(game.Connect(error)) << error;
    e2e::WaitFor(game, HintButton);
    Wait(game, 1);
    EXPECT_TRUE(Find(Tree(game), ToastText).is_null()) << "no toast before the tap";

    ASSERT_TRUE(e2e::Tap(game, HintButton));
    Wait(game, 0.5);
    auto toast = Find(Tree(game), ToastText);
    ASSERT_FALSE(toast.is_null()) << "the toast shows over the game screen";
    EXPECT_EQ(toast.value("text", ""), "The video is not ready yet. Try again soon.");
    // Held 1 s, then a 2 s fade that stays nearly opaque until its end, after which the view is hidden. Game
    // time also runs while the agent is idle, so the picture is taken after the checks that count time.
    Wait(game, 1.0);
    EXPECT_FALSE(Find(Tree(game), ToastText).is_null()) << "still held or fading";
    Shot(game, "toast_over_game.png");
    Wait(game, 3.0);
    EXPECT_TRUE(Find(Tree(game), ToastText).is_null()) << "gone after the fade";
    EXPECT_FALSE(e2e::FindAny(Tree(game), ToastText).is_null()) << "kept, hidden, for the next message";
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_EQ(e2e::Saved(data.Path(), "Hint"), 0) << "the tap granted nothing";
}

TEST_F(CommonWidgetsEndToEndTest, TheTestPopupShowsTheBarBorrowsItsCoinButtonAndGivesItBack) {
    std::string error;
    GameProcess game(data.Path(), {}, NoAdsEnglish);
    ASSERT_TRUE(game.Connect(error)) << error;
    e2e::WaitFor(game, LevelCaption);
    Wait(game, 0.5);
    EXPECT_TRUE(Find(Tree(game), "navigationbar").is_null()) << "the game screen keeps the bar off";

    game.Send({{"cmd", "key"}, {"key", "F9"}});
    auto tree = e2e::WaitFor(game, "PanelPopBarTest/ImgBox/BtnClose", 5);
    Wait(game, 0.6);
    tree = Tree(game);
    EXPECT_FALSE(Find(tree, "navigationbar").is_null()) << "a popup with ShowTopBar shows the bar";
    EXPECT_FALSE(Find(tree, "PopNavigationBar/BtnCoin").is_null())
        << "the coin button is lent above the popup";
    EXPECT_TRUE(e2e::FindAny(tree, "navigationbar/BtnCoin").is_null());
    Shot(game, "bar_lent_over_test_popup.png");

    ASSERT_TRUE(e2e::Tap(game, "PanelPopBarTest/ImgBox/BtnClose"));
    Wait(game, 1);
    tree = Tree(game);
    EXPECT_TRUE(Find(tree, "PanelPopBarTest").is_null());
    EXPECT_TRUE(Find(tree, "navigationbar").is_null()) << "back on the game screen the bar hides";
    EXPECT_FALSE(e2e::FindAny(tree, "navigationbar/BtnCoin").is_null())
        << "the coin button is back under the bar";
    EXPECT_TRUE(e2e::FindAny(tree, "PopNavigationBar/BtnCoin").is_null());
    EXPECT_EQ(game.Quit(), 0);
}
