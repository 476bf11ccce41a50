// The game in progress: saved half solved and restored exactly; anything that does not fit is dealt anew.
#include "BoardFixture.h"

namespace {

const Level Squares{GEnum::FormType::Square, 0, 12};      // L_0_0: 24 tiles, version 1000
const Level Triangles{GEnum::FormType::Triangle, 0, 13};  // L_2_0: 24 tiles in two groups, version 1020

}  // namespace

using SaveTest = BoardFixture;

TEST_F(SaveTest, HalfSolvedLevelIsRestoredExactly) {
    ASSERT_TRUE(Open(Squares));
    const auto& dic = Board().TilePositionDic();
    // The dictionary maps a tile to its slot, and slot n is home to tile n. Swapping tile 0 with
    // the occupant of slot 0 sends that occupant to slot `misplaced`. If tile 0 lay in slot 5, the
    // occupant also lands home only when it is tile 5, which is why the final count is either 1 or
    // 2.
    int misplaced = dic.at(0);  // tile 0 sits in the slot of this tile
    int occupant = -1;
    for (auto [tile, slot] : dic)
        if (slot == 0) occupant = tile;
    Tap(0);
    Tap(occupant);  // tile 0 lands home
    // The two moves take 0.2 s and the tiles are counted when they end, so saving earlier would
    // catch the swap unfinished.
    Step(0.25);
    ASSERT_TRUE(InPlace(0));
    screen.timer = 42;
    Board().SaveGame();
    // Held by value, so that the comparison after the second Open is with the old arrangement and
    // not with the board's current one.
    const auto saved = Board().TilePositionDic();

    // Cleared so that the 42 expected below can only come from the file.
    screen.timer = 0;
    ASSERT_TRUE(Open(Squares));
    EXPECT_TRUE(screen.restored);
    EXPECT_EQ(Board().TilePositionDic(), saved);
    EXPECT_EQ(screen.timer, 42);
    EXPECT_TRUE(TileAt(0).Fixed());
    for (Tile* t : Board().TileList())
        EXPECT_EQ(t->Transform().LocalPosition(), Board().TileRightPositionDic().at(t->CurrentIndex()));
    // The set-up count already holds the tiles in place, so they raise nothing again.
    EXPECT_EQ(Board().FinishTileCount(), Board().TilePositionDic().at(misplaced) == misplaced ? 2 : 1);
}

TEST_F(SaveTest, TheSaveKeepsTheBoardsFormWhenAPageMergeRewritesTheRunningLevel) {
    for (const Level& level : {Squares, Triangles}) {
        SCOPED_TRACE(FormName(level.form));
        ASSERT_TRUE(Open(level));
        // A merge of the first page replaces the running level's record; the new one names no form.
        opened->LevelData->FormType = GEnum::FormType::Defalut;
        screen.timer = 42;
        Board().SaveGame();
        // Taken after the save and before the reopening, as a copy that the new board cannot
        // change.
        const auto saved = Board().TilePositionDic();
        EXPECT_NE(ReadSave().find("\"FormType\":" + std::to_string(static_cast<int>(level.form))),
                  std::string::npos)
            << ReadSave();

        screen.timer = 0;
        ASSERT_TRUE(Open(level));
        EXPECT_TRUE(screen.restored) << "the restart resumes the game in progress";
        EXPECT_EQ(screen.timer, 42) << "with its playing time";
        EXPECT_EQ(Board().TilePositionDic(), saved);
        // Empties the save, so the next form starts without the game of this one.
        LevelManager::Instance().DeleteGamingData();
    }
}

// Fixes the exact text of the save: field names, their order and enums written as numbers. Status
// is not set here, so the leading 1 is its default. A change to this string means that files
// already written may no longer be read.
TEST_F(SaveTest, SavedRecordIsTheEightFieldsInOrder) {
    SaveData d;
    d.DiffIndex = 1;
    d.FormType = GEnum::FormType::Trapezoid;
    // JSON object keys are strings, so tile numbers are written quoted and must be turned back
    // into integers on reading.
    d.TilePositionDic = std::map<std::int32_t, std::int32_t>{{0, 1}, {1, 0}};
    d.GamingTime = 12.5;
    d.LevelVersion = 1031;
    d.Type = GEnum::LevelType::Category;
    // Larger than 4294967295, so an ID passed through a 32-bit integer on either way would come
    // back changed.
    d.ID = 5000000000LL;
    EXPECT_EQ(d.ToJson(), R"({"Status":1,"DiffIndex":1,"FormType":3,"TilePositionDic":{"0":1,"1":0},)"
                          R"("GamingTime":12.5,"LevelVersion":1031,"Type":1,"ID":5000000000})");
    auto back = SaveData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TilePositionDic, d.TilePositionDic);
    EXPECT_EQ(back->ID, d.ID);
}

// Whatever is in the file, a level that it does not fit is dealt anew and nothing crashes.
TEST_F(SaveTest, FileThatDoesNotFitGivesAFreshDeal) {
    // Builds an unfinished record that is well formed in itself, so that each case below spoils
    // just one thing: the version, the level or the positions.
    auto good = [](const Level& l, int version, std::map<std::int32_t, std::int32_t> dic) {
        SaveData s;
        s.FormType = l.form;
        s.ID = l.id;
        s.LevelVersion = version;
        s.TilePositionDic = std::move(dic);
        return s.ToJson();
    };
    // Not quite the identity: tiles 0 and 1 are exchanged and tiles 2 to 23 are at home. Were it
    // restored, the check that no tile is at home would fail at tile 2.
    auto identity = Swapped(24, {{0, 1}});
    auto duplicate = identity;
    duplicate[5] = 6;  // two tiles in slot 6, none in slot 5
    auto outOfRange = identity;
    // Slots run from 0 to 23, so 24 is the first one outside.
    outOfRange[5] = 24;
    auto shortMap = identity;
    // Leaves 23 entries for a board of 24 tiles.
    shortMap.erase(23);
    // In L_2_0 tiles 0 and 1 share a square but belong to different groups.
    auto crossGroup = Swapped(24, {{0, 1}});
    struct Case {
        const char* what;
        Level level;
        std::string text;
        // Whether the board must report a misfit. That is expected only for a readable record of
        // the same level; an unreadable text or another level's record is passed over without this
        // message.
        bool logged;
    };
    const std::vector<Case> cases = {
        {"empty", Squares, "", false},
        {"garbage", Squares, "\x01\x02 not json {", false},
        {"cut short", Squares, good(Squares, 1000, identity).substr(0, 40), false},
        {"wrong field type", Squares, R"({"Status":"x","DiffIndex":0})", false},
        {"key not a number", Squares,
         R"({"Status":1,"DiffIndex":0,"FormType":0,"TilePositionDic":{"a":1},)"
         R"("GamingTime":0,"LevelVersion":1000,"Type":0,"ID":12})",
         false},
        {"other version", Squares, good(Squares, 999, identity), true},
        {"other level", Squares, good({GEnum::FormType::Square, 0, 99}, 1000, identity), false},
        {"other tile count", Squares, good(Squares, 1000, shortMap), true},
        {"two tiles in one slot", Squares, good(Squares, 1000, duplicate), true},
        {"slot outside the board", Squares, good(Squares, 1000, outOfRange), true},
        {"tile in another group's slot", Triangles, good(Triangles, 1020, crossGroup), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(
            std::filesystem::path(GameConfig::GamingDataSavePath).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Open reads it. Binary mode keeps the bytes as given.
        std::ofstream(GameConfig::GamingDataSavePath, std::ios::binary | std::ios::trunc) << c.text;
        std::vector<std::string> lines;
        // The listener writes into `lines` by reference, so it must be removed before that vector
        // goes out of scope at the end of the pass.
        auto id = engine::Logger::AddListener(
            [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
        ASSERT_TRUE(Open(c.level));
        engine::Logger::RemoveListener(id);
        EXPECT_FALSE(screen.restored);
        // A fresh deal puts no tile in its own slot, which sets it apart from the arrangements
        // written above.
        for (auto [tile, slot] : Board().TilePositionDic()) EXPECT_NE(tile, slot);
        bool said = false, dropped = false;
        for (const auto& l : lines) {
            said = said || l.find("does not fit the board") != std::string::npos;
            dropped = dropped || l.find("is dropped") != std::string::npos;
        }
        EXPECT_EQ(said, c.logged);
        // A record that fits no board stays until the next save; text that is no record is set aside.
        const bool record = c.text.empty() || SaveData::FromJson(c.text).has_value();
        // An empty file counts as having nothing to drop, so only non-empty text that cannot be
        // parsed is expected to give the message.
        EXPECT_EQ(dropped, !record);
        EXPECT_EQ(ReadSave(), record ? c.text : "");
    }
}

TEST_F(SaveTest, CompletedGameIsDealtAnew) {
    SaveData done;
    // ID and version are those of the level, but the status is finished and there are no tile
    // positions, just as in the record written on completion.
    done.Status = GEnum::LevelStatus::Finish;
    done.ID = Squares.id;
    done.LevelVersion = 1000;
    LevelManager::Instance().SaveGamingData(done);
    ASSERT_TRUE(Open(Squares));
    EXPECT_FALSE(screen.restored);
}

TEST_F(SaveTest, RestartEmptiesTheFile) {
    ASSERT_TRUE(Open(Squares));
    Board().SaveGame();
    // Shows that the save did write something; otherwise the empty file below would prove nothing.
    ASSERT_FALSE(ReadSave().empty());
    LevelManager::Instance().DeleteGamingData();
    EXPECT_TRUE(std::filesystem::exists(GameConfig::GamingDataSavePath));
    EXPECT_EQ(ReadSave(), "");
    EXPECT_FALSE(Board().LoadGame());
}

TEST_F(SaveTest, NoStepsLeftFromTheLastSideLevelBlocksTheRestore) {
    // This record fits the level and would be restored by itself, so only the heart values set
    // next can prevent it. They must be in place before Open, which also has to bring the maximum
    // back to 0 for a normal level.
    SaveArrangement(Squares, 1000, Swapped(24, {{0, 1}}));
    StatusUtil::MaxHeart(5);
    StatusUtil::CurrentHeart(0);
    ASSERT_TRUE(Open(Squares));
    EXPECT_FALSE(screen.restored);
    EXPECT_EQ(StatusUtil::MaxHeart(), 0);
}
