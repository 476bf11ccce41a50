// The main road, through the game binary and its automation agent, headless, from an empty data folder: the
// app starts into the game screen with level 1 in its guide deal, a focus loss mid-level writes the game in
// progress, a restart resumes it, solving it by drags opens level 2, and the launch bookkeeping counts the
// starts. The screenshots of a level start and of a half-solved level are written by --screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "AgentBoard.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"

using nlohmann::json;

namespace {

using e2e::PlaceOne;
using e2e::Saved;
using e2e::Tiles;
using e2e::TileView;

std::map<int, int> Arrangement(const std::vector<TileView>& tiles) {
    std::map<int, int> out;
    for (const auto& t : tiles) out[t.right] = t.current;
    return out;
}

class MainRoadTest : public ::testing::Test {
protected:
    // Game time passes until the game screen shows `caption` with its tiles; the last tree.
    json WaitForLevel(GameProcess& game, const std::string& caption, double seconds = 20) {
        json tree;
        for (double t = 0; t < seconds; t += 0.25) {
            tree = game.Send({{"cmd", "tree"}});
            if (AgentText(tree, "PanelGame/ImgHeaderBg/TextLevel") == caption && !Tiles(tree).empty())
                return tree;
            // A finished level waits on its popup's next button.
            if (std::string next = RewardPopupButton(tree); !next.empty())
                game.Send({{"cmd", "tap"}, {"path", next}});
            game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
        }
        ADD_FAILURE() << "the game screen never showed " << caption;
        return tree;
    }

    void ExpectPng(const std::string& path) {
        std::string bytes = ReadAll(path);
        engine::Bitmap image;
        std::string error;
        ASSERT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size(), image, error))
            << path << ": " << error;
        EXPECT_EQ(image.Width(), 1080);
        EXPECT_EQ(image.Height(), 1920);
    }

    TempFolder folder{"quilbex-e2e"};
    const std::string& data = folder.Path();
};

}  // namespace

TEST_F(MainRoadTest, StartsIntoLevelOneResumesAfterARestartAndGoesOnToLevelTwo) {
    std::string error;
    std::string halfShot = e2e::ShotsFolder() + "/game_half_solved.png";
    {
        GameProcess game(data, {"--screenshot", halfShot});
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.Connect(error)) << error;
        auto tree = WaitForLevel(game, "Level 1");
        EXPECT_EQ(Arrangement(Tiles(tree)), (std::map<int, int>{{0, 1}, {1, 0}, {2, 3}, {3, 2}}));

        EXPECT_EQ(Saved(data, "LaunchTime"), 1);
        EXPECT_EQ(Saved(data, "LaunchDay"), 1);
        EXPECT_EQ(Saved(data, "InstallVersion"), "1.0.0");
        EXPECT_EQ(Saved(data, "CurrentVersion"), "1.0.0");
        EXPECT_EQ(Saved(data, "IsNewPlayer"), true);

        ASSERT_TRUE(PlaceOne(game));
        auto half = Arrangement(Tiles(game.Send({{"cmd", "tree"}})));
        EXPECT_EQ(half, (std::map<int, int>{{0, 0}, {1, 1}, {2, 3}, {3, 2}}));

        ASSERT_TRUE(game.Send({{"cmd", "focus"}, {"focus", false}}).value("ok", false));
        game.Send({{"cmd", "wait"}, {"seconds", 0.1}});
        auto saved = json::parse(ReadAll(data + "/MainGame/GamingData.txt"), nullptr, false);
        ASSERT_FALSE(saved.is_discarded()) << "GamingData.txt is not JSON";
        std::map<int, int> dic;
        for (auto& [k, v] : saved["TilePositionDic"].items()) dic[std::stoi(k)] = v.get<int>();
        EXPECT_EQ(dic, half);
        game.Send({{"cmd", "focus"}, {"focus", true}});
        EXPECT_EQ(game.Quit(), 0);
    }
    ExpectPng(halfShot);

    {
        GameProcess game(data);
        ASSERT_TRUE(game.Connect(error)) << error;
        auto tree = WaitForLevel(game, "Level 1");
        EXPECT_EQ(Arrangement(Tiles(tree)), (std::map<int, int>{{0, 0}, {1, 1}, {2, 3}, {3, 2}}));
        EXPECT_EQ(Saved(data, "LaunchTime"), 2);
        EXPECT_EQ(Saved(data, "LaunchDay"), 1);
        EXPECT_EQ(Saved(data, "IsNewPlayer"), false);
        EXPECT_EQ(Saved(data, "UpdateFromVersion"), nullptr);  // the same version: still its default

        while (PlaceOne(game)) {
        }
        tree = WaitForLevel(game, "Level 2");
        for (const auto& t : Tiles(tree)) EXPECT_NE(t.right, -1);
        EXPECT_EQ(Saved(data, "CurrentNormalLevelIndex"), 1);
        EXPECT_EQ(game.Quit(), 0);
    }

    {
        // A start after an update keeps the version it came from.
        GameProcess game(data, {}, {"QUILBEX__NetInfoService__AppVersion=1.1.0"});
        ASSERT_TRUE(game.Connect(error)) << error;
        WaitForLevel(game, "Level 2");
        EXPECT_EQ(Saved(data, "LaunchTime"), 3);
        EXPECT_EQ(Saved(data, "UpdateFromVersion"), "1.0.0");
        EXPECT_EQ(Saved(data, "CurrentVersion"), "1.1.0");
        EXPECT_EQ(Saved(data, "InstallVersion"), "1.0.0");
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST_F(MainRoadTest, ScreenshotOfALevelStart) {
    std::string shot = e2e::ShotsFolder() + "/game_level_start.png";
    std::filesystem::remove(shot);
    std::string error;
    GameProcess game(data, {"--screenshot", shot});
    ASSERT_TRUE(game.Connect(error)) << error;
    WaitForLevel(game, "Level 1");
    EXPECT_EQ(game.Quit(), 0);
    ExpectPng(shot);
}
