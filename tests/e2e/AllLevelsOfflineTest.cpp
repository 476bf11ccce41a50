// Offline (the backend address refuses connections), through the game binary and its agent: every shipped
// level is solved by dragging each misplaced tile onto the one in its home slot, which ends on the last-level
// screen; then each of that screen's buttons is pressed and the window loses and regains focus. The game
// must answer after each press and quit cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "AgentBoard.h"
#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

constexpr const char* Caption = "PanelGame/ImgHeaderBg/TextLevel";
constexpr const char* Offline = "QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:1/";
constexpr int ShippedLevels = 20;

// The paths of the active buttons a player could press now.
std::vector<std::string> PressableButtons(const json& tree) {
    std::vector<std::string> out;
    for (const auto& o : tree["objects"]) {
        if (!o.value("active", false) || !o["components"].contains("Button")) continue;
        const auto& b = o["components"]["Button"];
        if (b.value("enabled", false) && b.value("interactable", false)) out.push_back(o["path"]);
    }
    return out;
}

}  // namespace

TEST(AllLevelsOffline, EveryShippedLevelSolvedByDragsThenEveryLastLevelButtonPressed) {
    TempFolder data("quilbex-all-levels");
    GameProcess game(data.Path(), {"--fast"}, {Offline});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;

    std::set<int> solved;
    json tree = PlayableTree(game);
    // Far more drags than the shipped boards have tiles: a board that never completes ends the loop.
    for (int drags = 0; drags < 5000; ++drags) {
        ASSERT_TRUE(tree.value("ok", false)) << tree.dump();
        auto tiles = AgentTiles(tree);
        if (tiles.empty()) break;
        for (const auto& t : tiles) ASSERT_TRUE(t.hasPoint) << "a tile without a hit point";
        std::string caption = AgentText(tree, Caption);
        auto drag = PlacingDrag(tiles, 0.3);
        ASSERT_TRUE(drag) << caption << ": every tile is home but the board stays";
        auto reply = game.Send(*drag);
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        tree = PlayableTree(game);
        std::smatch m;
        if (std::regex_match(caption, m, std::regex(R"(Level (\d+))")) && AgentText(tree, Caption) != caption)
            solved.insert(std::stoi(m[1]));
    }
    std::set<int> all;
    for (int level = 1; level <= ShippedLevels; ++level) all.insert(level);
    EXPECT_EQ(solved, all);
    ASSERT_FALSE(LastLevelRefresh(tree).empty())
        << "no last-level screen after level " << ShippedLevels << ": " << AgentText(tree, Caption);

    auto buttons = PressableButtons(tree);
    for (const char* end :
         {"RTRefresh/BtnRefresh", "RTRefresh/BtnRefreshMenu", "RTBtnBg/BtnMenu", "RTBtnBg/BtnTheme"})
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [&](const std::string& p) { return p.ends_with(end); }))
            << end << " cannot be pressed on the last-level screen";
    int pressed = 0;
    for (const auto& path : buttons) {
        SCOPED_TRACE(path);
        // An earlier press may have covered or hidden this one: only what is still pressable is pressed.
        auto now = PressableButtons(tree);
        if (std::find(now.begin(), now.end(), path) == now.end()) continue;
        auto reply = game.Send({{"cmd", "tap"}, {"path", path}});
        ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
        ++pressed;
        tree = IdleTree(game);
        ASSERT_TRUE(tree.value("ok", false)) << "no answer after pressing " << path << ": " << tree.dump();
    }
    EXPECT_GE(pressed, 4);
    for (bool focus : {false, true})
        ASSERT_TRUE(game.Send({{"cmd", "focus"}, {"focus", focus}}).value("ok", false));
    tree = IdleTree(game);
    ASSERT_TRUE(tree.value("ok", false)) << tree.dump();
    EXPECT_EQ(game.Quit(), 0);
}
