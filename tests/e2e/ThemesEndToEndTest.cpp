// The skins through the game binary and its agent, from a save seeded with 1500 coins: the theme button
// opens the theme screen, a bought frame tried on shows on the board, a tap on an owned board changes the
// background, and the start of level index 4 hands out its frame. Screenshots of the theme screen's tabs,
// the skin reward and a dark board go to build/screenshots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "AgentBoard.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Idle;
using e2e::Shot;

constexpr const char* Offline = "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:1/";

class ThemesEndToEndTest : public ::testing::Test {
protected:
    // Runs the game once so that the save exists, then writes `values` over it.
    void Seed(const json& values, e2e::Here where = {}) {
        if (!e2e::FirstRun(data.Path(), {"--fast"}, {Offline}, where)) return;
        ASSERT_TRUE(e2e::SeedSave(data.Path(), values));
    }
    // Taps by path what `tree` shows; the tree once the game has answered, or `tree` when there was nothing
    // to tap.
    static json Tap(GameProcess& game, const json& tree, const std::string& end, e2e::Here where = {}) {
        if (!e2e::Shown(tree, end)) {
            ADD_FAILURE_AT(where.file, where.line) << end << " is not shown";
            return tree;
        }
        e2e::TapIn(game, tree, end, {.byPath = true}, where);
        return Idle(game, where);
    }
    static std::string SpriteOf(const json& tree, const std::string& end) {
        json o = Find(tree, end);
        return o.is_null() ? "" : o.value("sprite", "");
    }

    TempFolder data{"quilbex-themes"};
};

}  // namespace

TEST_F(ThemesEndToEndTest, ABoughtFrameTriedOnShowsOnTheBoardAndAnOwnedBoardTappedChangesTheBackground) {
    // Level 2: the first level's tutorial hides the tool bar.
    Seed({{"Coin", {"i32", 1500}},
          {"GotBoardIdList", {"list", {3}}},
          {"CurrentNormalLevelIndex", {"i64", 1}},
          {"HighestNormalLevelIndex", {"i64", 1}}});
    GameProcess game(data.Path(), {"--fast"}, {Offline});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = PlayableTree(game);
    ASSERT_EQ(SpriteOf(tree, "PanelGame/RTGameBg/RTBoard/ImgBoard"), "img_frame_0");
    const std::string background = SpriteOf(tree, "PanelGame/PanelBase/ImgBaseBg");

    tree = Tap(game, tree, "RTBtnBg/BtnTheme");
    ASSERT_FALSE(Find(tree, "PanelPopTheme").is_null()) << "the theme button opens the theme screen";
    Shot(game, "theme_screen_frames.png");
    tree = Tap(game, tree, "PanelPopTheme/ImgBox/ObjBottom/BtnCoin");
    ASSERT_FALSE(Find(tree, "PanelPopReward").is_null()) << "the purchase shows its reward";
    std::smatch m;
    std::string thumbnail = SpriteOf(tree, "PanelPopReward/AddThemeContent/ImgThemeContent");
    ASSERT_TRUE(std::regex_match(thumbnail, m, std::regex(R"(img_frame_thumbnail_(\d+))"))) << thumbnail;
    const std::string frame = "img_frame_" + m[1].str();
    ASSERT_TRUE(game.Send({{"cmd", "wait"}, {"seconds", 0.5}}).value("ok", false));
    Shot(game, "reward_skin.png");
    EXPECT_EQ(AgentText(tree, "PanelPopTheme/ImgBox/ObjBottom/BtnCoin/ImgBtnAnimation/RTContentBg/TextTitle"),
              "500");

    tree = Tap(game, tree, "PanelPopReward/AddThemeContent/BtnTryNow");
    EXPECT_TRUE(Find(tree, "PanelPopReward").is_null());
    EXPECT_EQ(SpriteOf(tree, "PanelGame/RTGameBg/RTBoard/ImgBoard"), frame) << "try now puts the frame on";

    tree = Tap(game, tree, "PanelPopTheme/ImgBox/RTTabs/BtnBackground");
    Shot(game, "theme_screen_boards.png");
    // The owned dark board's cell, tapped where its picture shows (the cells share one name).
    json picture;
    for (const auto& o : tree["objects"])
        if (o.value("active", false) && o.value("sprite", "") == "img_bg_thumbnail_3") picture = o;
    ASSERT_FALSE(picture.is_null()) << "the owned board has a cell";
    auto at = e2e::Middle(picture);
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"x", at[0]}, {"y", at[1]}}).value("ok", false));
    tree = Idle(game);
    EXPECT_EQ(SpriteOf(tree, "PanelGame/PanelBase/ImgBaseBg"), "img_bg_3");
    EXPECT_NE(SpriteOf(tree, "PanelGame/PanelBase/ImgBaseBg"), background);

    tree = Tap(game, tree, "PanelPopTheme/ImgBox/RTTabs/BtnEfx");
    Shot(game, "theme_screen_effects.png");
    tree = Tap(game, tree, "PanelPopTheme/BtnClose");
    for (int i = 0; i < 20 && !Find(tree, "PanelPopTheme").is_null(); ++i) {
        game.Send({{"cmd", "wait"}, {"seconds", 0.1}});
        tree = Idle(game);
    }
    EXPECT_TRUE(Find(tree, "PanelPopTheme").is_null());
    Shot(game, "game_dark_board.png");
    EXPECT_EQ(game.Quit(), 0);

    // Kept across a restart: the coins spent, the frame and the board.
    GameProcess again(data.Path(), {"--fast"}, {Offline});
    ASSERT_TRUE(again.Connect(error)) << error;
    tree = PlayableTree(again);
    EXPECT_EQ(SpriteOf(tree, "PanelGame/RTGameBg/RTBoard/ImgBoard"), frame);
    EXPECT_EQ(SpriteOf(tree, "PanelGame/PanelBase/ImgBaseBg"), "img_bg_3");
    EXPECT_EQ(again.Quit(), 0);
}

TEST_F(ThemesEndToEndTest, TheStartOfLevelIndexFourHandsOutItsFrame) {
    Seed({{"CurrentNormalLevelIndex", {"i64", 4}}, {"HighestNormalLevelIndex", {"i64", 4}}});
    GameProcess game(data.Path(), {"--fast"}, {Offline});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = Idle(game);
    for (int i = 0; i < 40 && Find(tree, "PanelPopReward").is_null(); ++i) {
        game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
        tree = Idle(game);
    }
    ASSERT_FALSE(Find(tree, "PanelPopReward").is_null()) << "no reward at the start of level 5";
    EXPECT_EQ(SpriteOf(tree, "PanelPopReward/AddThemeContent/ImgThemeContent"), "img_frame_thumbnail_1");
    tree = Tap(game, tree, "PanelPopReward/AddThemeContent/TextLater");
    EXPECT_TRUE(Find(tree, "PanelPopReward").is_null());
    EXPECT_EQ(SpriteOf(tree, "PanelGame/RTGameBg/RTBoard/ImgBoard"), "img_frame_0")
        << "later: owned, not worn";
    EXPECT_EQ(game.Quit(), 0);

    // Owned now: the next start of that level hands out nothing.
    GameProcess again(data.Path(), {"--fast"}, {Offline});
    ASSERT_TRUE(again.Connect(error)) << error;
    tree = PlayableTree(again);
    again.Send({{"cmd", "wait"}, {"seconds", 1}});
    tree = Idle(again);
    EXPECT_TRUE(Find(tree, "PanelPopReward").is_null());
    EXPECT_EQ(again.Quit(), 0);
}
