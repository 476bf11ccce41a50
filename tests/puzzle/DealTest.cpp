// Dealing: out of place, within form groups, every arrangement possible; the fixed deals; refused layouts.
#include <set>

#include "BoardFixture.h"
#include "CaseNames.h"

namespace {

// One form and the number of form groups its Normal layout must have; the count is checked before
// it is handed on to the shuffle.
struct FormCase {
    GEnum::FormType form;
    int groups;
};

}  // namespace

class DealTest : public BoardFixture, public ::testing::WithParamInterface<FormCase> {};

// Many deals of every form's Normal layout: a permutation, no tile at home, each tile in a slot of its group.
TEST_P(DealTest, EveryDealIsAGroupPreservingDerangement) {
    ASSERT_TRUE(Open({GetParam().form, 0}));
    const auto& tiles = Board().TileList();
    ASSERT_EQ(Board().TileFormCount(), GetParam().groups);
    // The number labels a failing round and is not passed to ShuffleList, so the 200 deals differ
    // by the shuffle's own randomness.
    for (int seed = 0; seed < 200; ++seed) {
        auto deal = GameManager::ShuffleList(tiles, Board().TileFormCount());
        ASSERT_EQ(deal.size(), tiles.size());
        // Keys of the deal are unique, so as many distinct slots as tiles makes it one to one.
        // Three tiles dealt as 0 to 1, 1 to 0, 2 to 1 fill just two slots and fail below.
        std::set<int> slots;
        for (auto [tile, slot] : deal) {
            ASSERT_NE(tile, slot) << "seed " << seed;
            // A slot has no form of its own: it takes that of the tile whose home it is, so both
            // numbers index the same list.
            ASSERT_EQ(tiles[tile]->FormIndex, tiles[slot]->FormIndex) << "tile " << tile << " slot " << slot;
            slots.insert(slot);
        }
        ASSERT_EQ(slots.size(), tiles.size());
    }
    // The board itself was dealt the same way.
    for (auto [tile, slot] : Board().TilePositionDic()) EXPECT_NE(tile, slot);
}

INSTANTIATE_TEST_SUITE_P(Forms, DealTest,
                         ::testing::Values(FormCase{GEnum::FormType::Square, 1},
                                           FormCase{GEnum::FormType::Hexagon, 1},
                                           FormCase{GEnum::FormType::Triangle, 2},
                                           FormCase{GEnum::FormType::Trapezoid, 4},
                                           FormCase{GEnum::FormType::Jigsaw, 2}),
                         testsupport::NamedBy([](const FormCase& c) { return FormName(c.form); }));

using DealReachTest = BoardFixture;

// On the four-tile board all nine derangements come up.
TEST_F(DealReachTest, EveryDerangementOfASmallGroupIsDealt) {
    // Of the 24 orders of four tiles, nine leave none at home: six single cycles of four and three
    // pairs of swaps.
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 7, true}));
    std::set<std::map<int, int>> seen;
    // Stops as soon as nine are seen; the cap of 3000 ends the loop when some derangement cannot
    // be reached.
    for (int i = 0; i < 3000 && seen.size() < 9; ++i)
        seen.insert(GameManager::ShuffleList(Board().TileList(), Board().TileFormCount()));
    EXPECT_EQ(seen.size(), 9u);
}

using FixedDealTest = BoardFixture;

// Two swaps, 0 with 1 and 2 with 3. Were the nine derangements equally likely, five random deals
// would all match this one once in 59049 runs.
TEST_F(FixedDealTest, FirstGuideLevelAlwaysStartsTheSame) {
    for (int run = 0; run < 5; ++run) {
        ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
        EXPECT_EQ(Board().TilePositionDic(), (std::map<int, int>{{0, 1}, {1, 0}, {2, 3}, {3, 2}}));
    }
}

// The status must be in place before Open. Here the current side level is also the highest; the
// next test raises the highest to 3 and gets shuffled deals. The expected deal is two cycles of
// four: 0, 1, 6, 2 and 3, 5, 7, 4.
TEST_F(FixedDealTest, FirstSideLevelAsNewestStartsTheSame) {
    StatusUtil::CurrentGameMode(1);
    StatusUtil::CurrentSpecialLevelIndex(0);
    StatusUtil::HighestSpecialLevelIndex(0);
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
    EXPECT_EQ(Board().TileList().size(), 8u);
    EXPECT_EQ(Board().TilePositionDic(),
              (std::map<int, int>{{0, 1}, {1, 6}, {2, 0}, {3, 5}, {4, 3}, {5, 7}, {6, 2}, {7, 4}}));
}

TEST_F(FixedDealTest, SideLevelPlayedAgainIsShuffled) {
    StatusUtil::CurrentGameMode(1);
    StatusUtil::CurrentSpecialLevelIndex(0);
    StatusUtil::HighestSpecialLevelIndex(3);
    std::set<std::map<int, int>> seen;
    for (int run = 0; run < 4; ++run) {
        ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
        seen.insert(Board().TilePositionDic());
    }
    // Two equal deals may come up by chance, so the test fails just when all four are the same.
    EXPECT_GT(seen.size(), 1u);
}

// A layout whose form group holds one tile could never be dealt out of place: it is refused by name.
class RefusedLayoutTest : public BoardFixture {
protected:
    RefusedLayoutTest() {
        namespace fs = std::filesystem;
        // Read before the variable changes, because the links below must lead to the real data.
        std::string real = engine::Paths::DataRoot();
        fs::create_directories(root / "Level");
        fs::create_directory_symlink(fs::path(real) / "views", root / "views");
        fs::create_directory_symlink(fs::path(real) / "sprites", root / "sprites");
        const char* old = getenv("QUILBEX_DATA_ROOT");
        // Copied at once, since the pointer from getenv may not survive the setenv that follows.
        if (old) oldRoot = old;
        setenv("QUILBEX_DATA_ROOT", root.c_str(), 1);
    }
    // Runs before the base fixture is destroyed, so the variable stops naming the temporary folder
    // first. An empty oldRoot stands for a variable that was not set.
    ~RefusedLayoutTest() override {
        if (oldRoot.empty())
            unsetenv("QUILBEX_DATA_ROOT");
        else
            setenv("QUILBEX_DATA_ROOT", oldRoot.c_str(), 1);
    }
    void WriteLayout(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Open reads it.
        std::ofstream(root / "Level" / (name + ".json")) << text;
    }
    std::filesystem::path root = std::filesystem::path(folder.Path()) / "data";
    std::string oldRoot;
};

TEST_F(RefusedLayoutTest, GroupOfOneTileIsRefusedWithAClearError) {
    // Group 0 has two tiles that can trade places; the single T_1 tile has no slot in its group
    // but its own.
    WriteLayout("L_2_0", R"({"LevelVersion": 5, "TileInfoList": [
        {"X": 0, "Y": 0, "Width": 100, "Height": 100, "Name": "T_0"},
        {"X": 100, "Y": 0, "Width": 100, "Height": 100, "Name": "T_0"},
        {"X": 0, "Y": 0, "Width": 100, "Height": 100, "Name": "T_1"}]})");
    std::string error;
    EXPECT_FALSE(Open({GEnum::FormType::Triangle, 0}, &error));
    EXPECT_NE(error.find("form group 1 has 1 tile"), std::string::npos) << error;
    EXPECT_TRUE(errors.Any("form group 1"));
    EXPECT_TRUE(Board().TileList().empty());
}

TEST_F(RefusedLayoutTest, MalformedLayoutsAreRefused) {
    // In turn: no JSON, no tile list, an empty list, names without a group number, and a zero
    // width. The last two hold a pair of tiles each, so a group of one is not what refuses them.
    const std::vector<std::string> texts = {
        "not json",
        R"({"LevelVersion": 1})",
        R"({"LevelVersion": 1, "TileInfoList": []})",
        R"({"TileInfoList": [{"X": 0, "Y": 0, "Width": 10, "Height": 10, "Name": "Tx"},
                             {"X": 0, "Y": 0, "Width": 10, "Height": 10, "Name": "Tx"}]})",
        R"({"TileInfoList": [{"X": 0, "Y": 0, "Width": 0, "Height": 10, "Name": "T_0"},
                             {"X": 0, "Y": 0, "Width": 10, "Height": 10, "Name": "T_0"}]})",
    };
    for (const auto& text : texts) {
        WriteLayout("L_0_0", text);
        std::string error;
        EXPECT_FALSE(Open({GEnum::FormType::Square, 0}, &error)) << text;
        EXPECT_NE(error.find("Level/L_0_0"), std::string::npos) << error;
    }
}

TEST(ShuffleListTest, RefusesAGroupOfOne) {
    // Checked before any tile is made, so plain objects are enough.
    engine::World::Reset();
    engine::Object* a = engine::World::Current().CreateObject("a");
    engine::Object* b = engine::World::Current().CreateObject("b");
    Tile* t0 = a->AddComponent<Tile>();
    Tile* t1 = b->AddComponent<Tile>();
    t0->RightIndex = 0;
    t1->RightIndex = 1;
    t1->FormIndex = 1;
    // Two tiles in two groups leave one in each. Another exception type would fail the test as
    // well.
    EXPECT_THROW(GameManager::ShuffleList({t0, t1}, 2), std::invalid_argument);
    engine::World::Reset();
}
