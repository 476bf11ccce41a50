// The object mapper, the level database service and the catalogue's start-up on new and old databases.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"

namespace {

// Runs the object mapper, SqliteService and LevelManager against real database files: seeding a
// new one, adding columns to an old table, row operations and errors. The start-up tests go
// through LevelManager::Init, which brings up the service by itself, while tests of single
// operations call the service's Init first. Watch records the SQL that is sent, so a test can also
// check that nothing was. NoKey is a mapped type without a primary key, there for the error on
// deleting by key.
struct NoKey {
    std::int32_t A = 0;
    static const engine::TableMapping<NoKey>& Mapping() {
        static const engine::TableMapping<NoKey> m{"NoKey", {engine::IntColumn("A", "integer", &NoKey::A)}};
        return m;
    }
};

class Database : public CatalogueFixture {
protected:
    // Needs an open Connection, so it comes after Init. Clearing the list first means that just
    // the statements after this call are judged.
    void Watch() {
        _statements.clear();
        SqliteService::Instance().Connection->SetStatementListener(
            [this](const std::string& s) { _statements.push_back(s); });
    }
    std::vector<std::string> _statements;
};

TEST_F(Database, NewDatabaseGetsTheSeedRowsInItsNewFolder) {
    // Without this the test could pass on a folder left from before and would not show that Init
    // creates it.
    ASSERT_FALSE(std::filesystem::exists(GameConfig::DBPath));
    LevelManager::Instance().Init();
    EXPECT_TRUE(std::filesystem::exists(GameConfig::DBPath + "/QuilbexTest.db"));
    auto rows = SqliteService::Instance().SelectAllData<LevelData>();
    ASSERT_EQ(rows.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rows[i].ID, i);
        EXPECT_EQ(rows[i].Index, i);
        EXPECT_EQ(rows[i].FormType, GEnum::FormType::Defalut);
        EXPECT_EQ(rows[i].LevelType, GEnum::LevelType::Normal);
        EXPECT_TRUE(rows[i].ImageUrl.empty());
    }
    auto& m = LevelManager::Instance();
    EXPECT_TRUE(m.IsInit());
    EXPECT_EQ(m.NormalLevelDataDic().size(), 20u);
    // The dictionary is ordered by its key, the level's Index, so the last of the 20 rows sits
    // under 19.
    EXPECT_EQ(m.NormalLevelDataDic().rbegin()->first, 19);
    EXPECT_TRUE(m.SideLevelDataDic().empty());

    // A second start neither seeds again nor loses anything.
    SingletonRegistry::ResetAll();
    // With the singletons reset, this Init meets the existing file as a fresh start of the game
    // would.
    LevelManager::Instance().Init();
    EXPECT_EQ(SqliteService::Instance().SelectAllData<LevelData>().size(), 20u);
}

TEST_F(Database, OldTableMissingColumnsIsMigratedAndKeepsItsRows) {
    std::filesystem::create_directories(GameConfig::DBPath);
    {
        // The inner scope ends this connection before LevelManager opens the same file.
        engine::SqliteConnection old(SqliteService::DatabaseFile(),
                                     engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
        // The lower-case "imageurl" is deliberate: it has to be matched with ImageUrl regardless
        // of case, or the migration would try to add the column a second time.
        old.Execute(
            "CREATE TABLE \"LevelData\" (\"ID\" integer primary key, \"imageurl\" varchar, \"LevelType\" "
            "integer)");
        old.Execute("INSERT INTO \"LevelData\" VALUES (42, 'http://p/42.jpg', 0)");
    }
    LevelManager::Instance().Init();
    std::vector<std::string> names;
    for (const auto& c : SqliteService::Instance().Connection->GetTableInfo("LevelData"))
        names.push_back(c.Name);
    // Old columns keep their place and spelling; the added ones follow at the end in the order of
    // the mapping.
    EXPECT_EQ(names,
              (std::vector<std::string>{"ID", "imageurl", "LevelType", "Index", "SectionID", "FormType",
                                        "ImageMD5", "ImageSize", "SaveDataStr", "StarStatusStr"}));
    auto rows = SqliteService::Instance().SelectAllData<LevelData>();
    // One row, not 21: a table that already has rows is not seeded.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 42);
    EXPECT_EQ(rows[0].ImageUrl, "http://p/42.jpg");
    EXPECT_EQ(rows[0].Index, 0);  // NULL in the new column
    // The dictionary goes by Index, and the NULL was read as 0, so the row with ID 42 is found
    // under 0.
    EXPECT_EQ(LevelManager::Instance().NormalLevelDataDic().at(0)->ID, 42);

    Watch();
    // Run again on the migrated table, the update must find nothing left to add.
    SqliteService::Instance().UpdateColumn<LevelData>();
    for (const auto& s : _statements) EXPECT_EQ(s.find("ALTER"), std::string::npos) << s;
}

TEST_F(Database, MissingStarColumnIsAddedOnceWithQuotedNames) {
    std::filesystem::create_directories(GameConfig::DBPath);
    SqliteService::Instance().Init();
    auto& c = *SqliteService::Instance().Connection;
    c.Execute(
        "CREATE TABLE \"LevelData\" (\"ID\" integer primary key, \"Index\" bigint, \"SectionID\" integer, "
        "\"LevelType\" integer,"
        " \"FormType\" integer, \"ImageUrl\" varchar, \"ImageMD5\" varchar, \"ImageSize\" integer, "
        "\"SaveDataStr\" varchar)");
    Watch();
    SqliteService::Instance().UpdateColumn<LevelData>();
    std::vector<std::string> alters;
    for (const auto& s : _statements)
        if (s.find("ALTER") != std::string::npos) alters.push_back(s);
    // Comparing the whole list proves both the exact text and that it was sent once. Names are
    // quoted because a mapped column is called Index, a keyword in SQL.
    EXPECT_EQ(alters,
              std::vector<std::string>{"ALTER TABLE \"LevelData\" ADD COLUMN \"StarStatusStr\" varchar;"});
}

TEST_F(Database, EmptyListsSendNothingAndEmptyTableHasNoFirstRow) {
    SqliteService::Instance().Init();
    SqliteService::Instance().CreateDataTable<LevelData>();
    // Starts after the table is created, so that statement does not count.
    Watch();
    SqliteService::Instance().InsertDataAll(std::vector<LevelData>{});
    SqliteService::Instance().DeleteAllData<LevelData>(std::vector<std::int32_t>{});
    EXPECT_TRUE(_statements.empty());
    EXPECT_FALSE(SqliteService::Instance().SelectFirstData<LevelData>());
}

TEST_F(Database, RowOperationsRoundTripAndAFailedListInsertLeavesNoRow) {
    auto& db = SqliteService::Instance();
    db.Init();
    db.CreateDataTable<LevelData>();
    LevelData a;
    a.ID = 7;
    // A million million does not fit into 32 bits, so the round trip shows that the column keeps
    // 64.
    a.Index = 1'000'000'000'000;
    // The quote and the SQL behind it must come back as plain text, which would fail if the value
    // were pasted into the statement.
    a.ImageUrl = "x'); DROP TABLE \"LevelData\"; --";
    a.LevelType = GEnum::LevelType::Side;
    db.InsertData(a);
    auto first = db.SelectFirstData<LevelData>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Index, a.Index);
    EXPECT_EQ(first->ImageUrl, a.ImageUrl);
    EXPECT_EQ(first->LevelType, GEnum::LevelType::Side);
    EXPECT_TRUE(first->ImageMD5.empty());

    a.ImageMD5 = "m";
    db.UpdateData(a);
    EXPECT_EQ(db.SelectFirstData<LevelData>()->ImageMD5, "m");

    LevelData b = a, c = a;
    b.ID = 8;
    c.ID = 7;  // taken: the whole list is refused
    // Row 8 alone would be accepted, but 7 is already there. The error has to undo 8 as well, so
    // the table still has one row.
    EXPECT_THROW(db.InsertDataAll(std::vector<LevelData>{b, c}), engine::SqliteError);
    EXPECT_EQ(db.SelectAllData<LevelData>().size(), 1u);

    // The same row 8 now goes in, so the refused list has left neither the row nor an open
    // transaction in the way.
    db.InsertDataAll(std::vector<LevelData>{b});
    db.DeleteAllData<LevelData>(std::vector<std::int32_t>{7, 8});
    EXPECT_TRUE(db.SelectAllData<LevelData>().empty());
    db.InsertData(a);
    db.DeleteDataByKey<LevelData>(7);
    db.InsertData(b);
    db.DeleteData(b);
    EXPECT_TRUE(db.SelectAllData<LevelData>().empty());
}

TEST_F(Database, ErrorsReachTheCaller) {
    // With no connection yet, the call has to throw the same error type as a failing statement.
    EXPECT_THROW(SqliteService::Instance().SelectAllData<LevelData>(), engine::SqliteError);  // before Init
    SqliteService::Instance().Init();
    try {
        SqliteService::Instance().DeleteAllData<NoKey>(std::vector<int>{1});
        FAIL() << "no error";
    } catch (const engine::SqliteError& e) {
        EXPECT_STREQ(e.what(), "Cannot delete NoKey: it has no PK");
    }
}

}  // namespace
