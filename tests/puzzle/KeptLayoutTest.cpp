// A board layout is kept once read: a file left as it was gives the same layout again, and one rewritten in
// its place, however soon after, is read anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/ResLoader.h"
#include "engine/resources/Resources.h"
#include "puzzle/TileBuilder.h"
#include "support/TempFolder.h"

namespace {

std::string Shipped(const std::string& name) {
    std::string text;
    EXPECT_TRUE(engine::Resources::ReadFile(engine::Resources::TextPath(name), text)) << name;
    return text;
}

class KeptLayout : public ::testing::Test {
protected:
    void SetUp() override {
        _small = Shipped("Level/L_0_0");
        _large = Shipped("Level/L_0_1");
        std::filesystem::create_directories(_root / "Level");
        setenv("QUILBEX_DATA_ROOT", _root.Path().c_str(), 1);
    }
    void TearDown() override { unsetenv("QUILBEX_DATA_ROOT"); }
    void Write(const std::string& text) {
        std::ofstream(_root / "Level/L_9_9.json", std::ios::binary) << text;
    }
    // Sets the file's modification time well in the past, as a shipped file's is.
    void Settle() {
        std::string file = _root / "Level/L_9_9.json";
        timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    std::shared_ptr<const BoardLayout> Read() {
        std::string error;
        auto layout = TileBuilder::Layout(_loader, "Level/L_9_9", error);
        EXPECT_TRUE(layout) << error;
        return layout;
    }

    TempFolder _root;
    engine::ResLoader _loader;
    std::string _small, _large;
};

TEST_F(KeptLayout, AnUnchangedFileGivesTheKeptLayoutAndARewrittenOneIsReadAnew) {
    Write(_small);
    Settle();
    auto first = Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(Read(), first);
    // Rewritten at once with another text: a fresh stamp, so the text is read and compared.
    Write(_large);
    auto second = Read();
    ASSERT_TRUE(second);
    EXPECT_NE(second->Info.TileInfoList.size(), first->Info.TileInfoList.size());
    // Back to the first text with the old time: the stamp is not the one kept with the second text.
    Write(_small);
    Settle();
    auto third = Read();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Info.TileInfoList.size(), first->Info.TileInfoList.size());
}

TEST_F(KeptLayout, AFileThatCannotBeReadIsAnErrorAndNothingKeptStandsIn) {
    Write(_small);
    Settle();
    ASSERT_TRUE(Read());
    std::filesystem::remove(_root / "Level/L_9_9.json");
    std::string error;
    EXPECT_FALSE(TileBuilder::Layout(_loader, "Level/L_9_9", error));
    EXPECT_NE(error.find("Level/L_9_9"), std::string::npos) << error;
}

}  // namespace
