// The game binary, headless with the agent on a free port: tree, taps by path and by position, a wait and
// a screenshot, all through the socket.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/resources/Resources.h"

using nlohmann::json;

namespace {

std::string CountText(const json& tree) {
    for (const json& o : tree["objects"])
        if (o["path"] == "TestScene/TxtCount") return o.value("text", "");
    return "(no TxtCount)";
}

}  // namespace

TEST(AgentEndToEnd, TreeTapWaitAndScreenshotThroughTheSocket) {
    std::string dataDir = ::testing::TempDir() + "quilbex_e2e";
    std::filesystem::remove_all(dataDir);
    GameProcess game(dataDir, {"--test-scene"});
    ASSERT_TRUE(game.Started()) << "build the quilbex target first";
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;

    json tree = game.Send({{"cmd", "tree"}});
    ASSERT_TRUE(tree["ok"]) << tree.dump();
    json button;
    for (const json& o : tree["objects"])
        if (o["path"] == "TestScene/BtnTap") button = o;
    ASSERT_FALSE(button.is_null()) << "the test scene has its button";
    EXPECT_EQ(CountText(tree), "Taps: 0");

    EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"path", "TestScene/BtnTap"}})["ok"]);
    EXPECT_EQ(CountText(game.Send({{"cmd", "tree"}})), "Taps: 1");

    const json& r = button["rect"];
    float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"x", x}, {"y", y}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "wait"}, {"seconds", 1.0}})["ok"]);
    EXPECT_EQ(CountText(game.Send({{"cmd", "tree"}})), "Taps: 2");

    json shot = game.Send({{"cmd", "screenshot"}, {"file", "e2e.png"}});
    ASSERT_TRUE(shot["ok"]) << shot.dump();
    std::string bytes;
    ASSERT_TRUE(engine::Resources::ReadFile(shot["file"].get<std::string>(), bytes));
    engine::Bitmap png;
    ASSERT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                           png, error))
        << error;
    EXPECT_EQ(png.Width(), 1080);
    EXPECT_EQ(png.Height(), 1920);
    // The button's colour, beside its label, where the tree said the button is (screen y is up, rows go
    // down).
    engine::Color32 px =
        png.GetPixel(static_cast<int>(r[0].get<float>()) + 10, png.Height() - 1 - static_cast<int>(y));
    EXPECT_EQ(px, (engine::Color32{0xE0, 0x80, 0x20, 255}));

    EXPECT_FALSE(game.Send({{"cmd", "screenshot"}, {"file", "../outside.png"}})["ok"]);
    EXPECT_EQ(game.Quit(), 0);
}
