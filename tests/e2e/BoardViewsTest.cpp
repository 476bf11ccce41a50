// What the player sees, through the game binary and its agent: a slot a held tile has left does not show
// the part of the picture that belongs there, the preview window shows the picture on its first purchase,
// and a level picture that is slow to come shows the connection popup until the level opens. The popup's
// screenshot goes to build/screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "PatternPicture.h"
#include "ScriptedServer.h"
#include "TempFolder.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"
#include "puzzle/NetImgUtil.h"

using nlohmann::json;

namespace {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom-left
};

Box RectOf(const json& o) {
    const auto& r = o["rect"];
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

struct TileAt {
    int right = -1, current = -1;
    Box rect;
    double hx = 0, hy = 0;  // a point inside the tile's shape
};

std::vector<TileAt> Tiles(const json& tree) {
    std::vector<TileAt> tiles;
    for (const auto& o : tree["objects"]) {
        if (!o.value("active", false) || !o["components"].contains("Tile")) continue;
        const auto& t = o["components"]["Tile"];
        TileAt tile{t["rightIndex"].get<int>(), t["currentIndex"].get<int>(), RectOf(o)};
        std::string path = o["path"].get<std::string>() + "/";
        for (const auto& p : tree["objects"])
            if (p.contains("hitPoint") && p["path"].get<std::string>().rfind(path, 0) == 0) {
                tile.hx = p["hitPoint"][0].get<double>();
                tile.hy = p["hitPoint"][1].get<double>();
            }
        tiles.push_back(tile);
    }
    return tiles;
}

using e2e::Idle;
using e2e::Ok;

class BoardViewsTest : public ::testing::Test {
protected:
    // The screenshot, as the agent wrote it, decoded.
    engine::Bitmap Shot(GameProcess& game, const std::string& name, e2e::Here where = {}) {
        engine::Bitmap image;
        if (!e2e::Shot(game, name, where)) return image;
        std::string file = e2e::ShotsFolder() + "/" + name, bytes = ReadAll(file), error;
        if (!engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                        image, error))
            ADD_FAILURE_AT(where.file, where.line) << file << ": " << error;
        return image;
    }
    // Runs the game once so that the save file exists, then writes `values` over it (key: [type, value]).
    void Seed(const json& values, std::vector<std::string> env = {}) {
        {
            GameProcess game(data.Path(), {}, env);
            std::string error;
            ASSERT_TRUE(game.Connect(error)) << error;
            Idle(game);
            ASSERT_EQ(game.Quit(), 0);
        }
        ASSERT_TRUE(e2e::SeedSave(data.Path(), values)) << data / "quilbex.save";
    }

    TempFolder data{"quilbex-views"};
};

// Mean absolute difference per channel between two equal-sized boxes (screen coordinates, y up) of two
// screenshots.
double MeanDifference(const engine::Bitmap& a, Box ra, const engine::Bitmap& b, Box rb) {
    double sum = 0;
    int n = 0;
    for (int dy = 0; dy < static_cast<int>(ra.h); ++dy)
        for (int dx = 0; dx < static_cast<int>(ra.w); ++dx) {
            auto pa = a.GetPixel(static_cast<int>(ra.x) + dx, a.Height() - 1 - (static_cast<int>(ra.y) + dy));
            auto pb = b.GetPixel(static_cast<int>(rb.x) + dx, b.Height() - 1 - (static_cast<int>(rb.y) + dy));
            sum += std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b);
            n += 3;
        }
    return n ? sum / n : 0;
}

// The standard deviation of the grey level over a box of a screenshot (screen coordinates, y up).
double Spread(const engine::Bitmap& image, Box r) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            auto p = image.GetPixel(x, image.Height() - 1 - y);
            double grey = (p.r + p.g + p.b) / 3.0;
            sum += grey;
            squares += grey * grey;
            ++n;
        }
    if (!n) return 0;
    double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// A box of `size` centred on a point, clipped to nothing.
Box Around(double x, double y, double size) {
    return {x - size / 2, y - size / 2, size, size};
}

}  // namespace

TEST_F(BoardViewsTest, ASlotATileLeftDoesNotShowItsPartOfThePicture) {
    GameProcess game(data.Path());
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    auto tiles = Tiles(Idle(game));
    ASSERT_GE(tiles.size(), 2u) << "the level never showed its tiles";
    const TileAt& moved = tiles[0];
    // The tile that belongs in the slot `moved` leaves shows that slot's part of the picture.
    const TileAt* owner = nullptr;
    for (const auto& t : tiles)
        if (t.right == moved.current) owner = &t;
    ASSERT_TRUE(owner && owner != &moved) << "the first tile is in its home slot";
    engine::Bitmap before = Shot(game, "board_before_drag.png");

    // The same spot of the slot and of its owner tile: the owner's rectangle is the slot's one elsewhere.
    const double size = std::min(moved.rect.w, moved.rect.h) / 2;
    Box slot = Around(moved.hx, moved.hy, size);
    Box owned =
        Around(owner->rect.x + (moved.hx - moved.rect.x), owner->rect.y + (moved.hy - moved.rect.y), size);
    ASSERT_GT(Spread(before, owned), 10) << "the picture under the owner tile is plain; no test";

    // Held off the board's middle, far from its slot.
    Ok(game, {{"cmd", "press"}, {"x", moved.hx}, {"y", moved.hy}});
    double awayX = moved.hx < 540 ? moved.hx + 400 : moved.hx - 400;
    Ok(game, {{"cmd", "move"}, {"to", {awayX, moved.hy}}, {"seconds", 0.3}});
    Idle(game);
    engine::Bitmap held = Shot(game, "board_during_drag.png");
    EXPECT_GT(MeanDifference(held, slot, before, owned), 25)
        << "the vacated slot shows the part of the picture that belongs there";
    EXPECT_GT(MeanDifference(held, slot, before, slot), 25) << "the held tile never left its slot";

    Ok(game, {{"cmd", "release"}});
    Idle(game);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(BoardViewsTest, ThePreviewShowsThePictureOnItsFirstPurchase) {
    // Level 2: the first level's tutorial hides the tool bar.
    Seed({{"Coin", {"i32", 500}},
          {"Preview", {"i32", 0}},
          {"CurrentNormalLevelIndex", {"i64", 1}},
          {"HighestNormalLevelIndex", {"i64", 1}}});
    GameProcess game(data.Path());
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    json tree = Idle(game);
    json button = Find(tree, "RTBtnBg/BtnPreview");
    ASSERT_FALSE(button.is_null()) << "no preview button";
    Ok(game, {{"cmd", "tap"}, {"path", button["path"]}});
    tree = Idle(game);
    json window = Find(tree, "ImgPreview/RImgPreview");
    ASSERT_FALSE(window.is_null()) << "the preview window did not open";
    engine::Bitmap shot = Shot(game, "preview_first_purchase.png");
    Box r = RectOf(window);
    Box inner{r.x + r.w / 4, r.y + r.h / 4, r.w / 2, r.h / 2};
    EXPECT_GT(Spread(shot, inner), 10) << "the preview window is blank";
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_EQ(e2e::Saved(data.Path(), "Coin"), 400) << "the preview was bought with coins";
}

TEST_F(BoardViewsTest, ASlowLevelPictureShowsTheConnectionPopupAndThenTheLevel) {
    // Level 21 (index 20) is the first one not shipped. The local backend keeps the session and serves its
    // record, whose picture comes from a second server three seconds late.
    DevServerProcess dev;
    ScriptedServer pictures;
    std::string png = PatternPng();
    std::vector<std::uint8_t> bytes(png.begin(), png.end());
    for (int i = 0; i < 3; ++i) pictures.Script("/n21.png", {200, png, 3000, "image/png"});
    json puzzle = {{"id", 21},
                   {"name", {{"en", "Level 21"}}},
                   {"data",
                    {{"resource", pictures.Base() + "n21.png"},
                     {"formType", 0},
                     {"levelType", 0},
                     {"md5", NetImgUtil::ImageMD5(bytes)},
                     {"size", bytes.size()}}},
                   {"attr", json::object()}};
    dev.Script({{"path", "/api/puzzles/default"},
                {"times", 1},
                {"body", json{{"code", 0}, {"message", ""}, {"payload", {{"puzzles", {puzzle}}}}}.dump()}});
    // The first run, against no backend, only makes the save file.
    Seed({{"CurrentNormalLevelIndex", {"i64", 20}}, {"HighestNormalLevelIndex", {"i64", 20}}},
         {"QUILBEX__GameConfig__URL_TEST_ROOT=http://127.0.0.1:9/"});

    GameProcess game(data.Path(), {}, {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base()});
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;
    // The picture is asked for; half a second on, with three seconds still to come, the popup shows.
    for (int i = 0; i < 200 && pictures.Count("/n21.png") == 0; ++i)
        game.Send({{"cmd", "wait"}, {"seconds", 0.05}});
    ASSERT_GT(pictures.Count("/n21.png"), 0) << "the level picture was never asked for";
    game.Send({{"cmd", "wait"}, {"seconds", 0.5}});
    json tree = game.Send({{"cmd", "tree"}});
    ASSERT_FALSE(Find(tree, "PanelPopConnect").is_null())
        << "no connection popup while the picture downloads";
    EXPECT_TRUE(Tiles(tree).empty()) << "the level opened before its picture came";
    Shot(game, "connection_popup.png");

    tree = Idle(game);
    json caption = Find(tree, "PanelGame/ImgHeaderBg/TextLevel");
    ASSERT_FALSE(caption.is_null());
    EXPECT_EQ(caption.value("text", ""), "Level 21");
    EXPECT_FALSE(Tiles(tree).empty()) << "the level has no tiles";
    EXPECT_TRUE(Find(tree, "PanelPopConnect").is_null()) << "the popup stays over the level";
    EXPECT_EQ(game.Quit(), 0);
}
