// The finished picture saved from the level-complete popup through the game binary and its agent: "not now"
// writes a PNG into the pictures folder, named by the time, with the watermark in its corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "AgentBoard.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "GameTree.h"
#include "TempFolder.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* Next = "PanelPopComplete/GCBtnBg/BtnNext";

// A failed decode is recorded but does not stop the test here, because gtest's ASSERT macros need
// a function that returns void. The size checks at the end of the test come before any pixel is
// compared.
engine::Bitmap DecodeFile(const std::string& path) {
    std::string bytes = ReadAll(path);
    engine::Bitmap out;
    std::string error;
    EXPECT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                           out, error))
        << path << ": " << error;
    return out;
}

// Mean absolute difference of the RGB channels over a box of two same-sized pictures.
double Difference(const engine::Bitmap& a, const engine::Bitmap& b, int x0, int y0, int w, int h) {
    // The box must lie inside both pictures and must not be empty, as its area divides the sum.
    // Example: in a 50 by 50 box where each channel differs by 2, the sum is 15000, and 15000 /
    // 7500 gives 2.
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            engine::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * w * h);
}

}  // namespace

TEST(DownloadEndToEnd, NotNowSavesThePictureWithTheWatermarkInItsCorner) {
    TempFolder data("quilbex-download");
    const std::string pictures = data.Path() + "/pictures";
    // Both runs get the same settings. The pictures folder lies inside the test's own data folder,
    // so the count of saved files below sees only what this test wrote.
    const std::vector<std::string> env = {"QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/",
                                          "QUILBEX__AdPlugin__Enabled=false",
                                          "QUILBEX__Platform__PicturesFolder=" + pictures};
    ASSERT_TRUE(e2e::FirstRun(data.Path(), {}, env));
    // Level 2: the first level's tutorial is not the road here.
    ASSERT_TRUE(e2e::SeedSave(
        data.Path(), {{"CurrentNormalLevelIndex", {"i64", 1}}, {"HighestNormalLevelIndex", {"i64", 1}}}));
    GameProcess game(data.Path(), {}, env);
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = PlayableTree(game);
    // Each turn makes at most one placing drag, waits, then reads a new tree for the next turn's
    // check. When there is no tile to place, the turn only waits. The bound of 300 turns, about
    // 180 s of waiting, turns a level that never completes into a failure at the assertion below
    // instead of an endless loop.
    for (int i = 0; i < 300 && AgentFind(tree, Next).empty(); ++i) {
        if (auto drag = PlacingDrag(AgentTiles(tree), 0.3)) {
            ASSERT_TRUE(game.Send(*drag).value("ok", false));
        }
        game.Send({{"cmd", "wait"}, {"seconds", 0.6}});
        tree = game.Send({{"cmd", "tree"}});
    }
    ASSERT_FALSE(AgentFind(tree, Next).empty()) << "the level never ended on its popup";
    game.Send({{"cmd", "wait"}, {"seconds", 1}});

    // AgentFind looks a node up by the end of its path and gives back the path to tap, or an empty
    // string when the node is absent.
    std::string download = AgentFind(game.Send({{"cmd", "tree"}}), "RTFrame/BtnDownloadBg");
    ASSERT_FALSE(download.empty());
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", download}}).value("ok", false));
    std::string notNow;
    // Polls for up to 40 * 0.25 = 10 s and stops at the first tree that has the button.
    for (int i = 0; i < 40 && notNow.empty(); ++i) {
        game.Send({{"cmd", "wait"}, {"seconds", 0.25}});
        notNow = AgentFind(game.Send({{"cmd", "tree"}}), "PanelPopDownload/ImgBox/TextNotNow");
    }
    ASSERT_FALSE(notNow.empty()) << "the picture button opens the download popup";
    game.Send({{"cmd", "wait"}, {"seconds", 0.5}});
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", notNow}}).value("ok", false));
    game.Send({{"cmd", "wait"}, {"seconds", 2}});
    EXPECT_TRUE(AgentFind(game.Send({{"cmd", "tree"}}), "PanelPopDownload").empty()) << "the popup closes";
    EXPECT_EQ(game.Quit(), 0);

    std::vector<fs::path> saved;
    // The directory iterator throws on a missing folder; with this guard, a picture that was never
    // written fails the count below with its message.
    if (fs::is_directory(pictures))
        for (const auto& e : fs::directory_iterator(pictures)) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u) << "one picture in the pictures folder";
    // regex_match must cover the whole name, so an extra prefix or suffix fails too.
    EXPECT_TRUE(std::regex_match(saved[0].filename().string(),
                                 std::regex(R"(\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_\d{4}\.png)")))
        << saved[0].filename();

    engine::Bitmap picture = DecodeFile(saved[0].string());
    // The seeded index 1 is level 2, whose picture is 2.jpg.
    engine::Bitmap source =
        DecodeFile(std::string(QUILBEX_SOURCE_DIR) + "/data/StreamingAssets/LocalLevelImg/2.jpg");
    engine::Bitmap mark =
        DecodeFile(std::string(QUILBEX_SOURCE_DIR) + "/data/sprites/download/img_watermark.png");
    // Equal sizes let the two pictures be compared pixel by pixel at the same coordinates.
    ASSERT_EQ(picture.Width(), source.Width());
    ASSERT_EQ(picture.Height(), source.Height());
    // Keeps the left edge of the badge box above 0: a picture 1000 wide with a mark 200 wide gives
    // a box from x = 750 up to 949.
    ASSERT_LT(mark.Width() + 50, picture.Width());
    // The top-left corner is the level's picture; the box 50 px from the right and bottom carries the badge.
    EXPECT_LT(Difference(picture, source, 0, 0, 50, 50), 4.0);
    // The same limit is used from both sides: the plain corner must stay under a mean difference
    // of 4 and the badge box must exceed it, so a picture changed all over fails as surely as one
    // without a mark.
    EXPECT_GT(Difference(picture, source, picture.Width() - 50 - mark.Width(),
                         picture.Height() - 50 - mark.Height(), mark.Width(), mark.Height()),
              4.0);
}
