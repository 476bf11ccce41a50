// The skins through the game binary and its agent, from a save seeded with 1500 coins: the theme button
// opens the theme screen, a bought frame tried on shows on the board, a tap on an owned board changes the
// background, and the start of level index 4 hands out its frame. Screenshots of the theme screen's tabs,
// the skin reward and a dark board go to build/screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "AgentBoard.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

constexpr const char* Offline = "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:1/";

class ThemesEndToEndTest : public ::testing::Test {
protected:
    ThemesEndToEndTest() : data("quilbex-themes") {
        shots = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(shots);
    }

    // Runs the game once so that the save exists, then writes `values` over it.
    void Seed(const json& values) {
        {
            GameProcess game(data.Path(), {"--fast"}, {Offline});
            std::string error;
            ASSERT_TRUE(game.Connect(error)) << error;
            ASSERT_TRUE(PlayableTree(game).value("ok", false));
            ASSERT_EQ(game.Quit(), 0);
        }
        ASSERT_TRUE(e2e::SeedSave(data.Path(), values));
    }
    static json Idle(GameProcess& game) {
        json tree = IdleTree(game);
        EXPECT_TRUE(tree.value("ok", false)) << tree.dump();
        return tree;
    }
    static json Tap(GameProcess& game, const json& tree, const std::string& end) {
        std::string path = AgentFind(tree, end);
        EXPECT_FALSE(path.empty()) << end << " is not shown";
        if (path.empty()) return tree;
        json reply = game.Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return Idle(game);
    }
    static std::string SpriteOf(const json& tree, const std::string& end) {
        json o = Find(tree, end);
        return o.is_null() ? "" : o.value("sprite", "");
    }
    void Shot(GameProcess& game, const std::string& name) {
        json reply = game.Send({{"cmd", "screenshot"}, {"file", name}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        std::error_code ec;
        std::filesystem::copy_file(reply.value("file", ""), shots + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }

    TempFolder data;
    std::string shots;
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
    const auto& r = picture["rect"];
    double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"x", x}, {"y", y}}).value("ok", false));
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
