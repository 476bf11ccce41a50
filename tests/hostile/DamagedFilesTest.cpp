// Damaged, odd and hostile files in the player's folder: each is set aside or refused, logged, and the game
// goes on with what it can trust.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "CoreDataFixture.h"
#include "TempFolder.h"
#include "core/DataFolder.h"
#include "core/GameConfig.h"
#include "core/SqliteService.h"
#include "core/StatusUtil.h"
#include "engine/store/SaveFile.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "puzzle/LevelManager.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in the file when this returns. Old content is cut first. A failed open shows nowhere but in
// the checks that follow.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A missing file and an empty one both give "", so a caller that has to tell them apart checks for
// that itself.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of `folder` whose names start with `prefix` + ".damaged-".
std::vector<std::string> SetAside(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> out;
    // Throws if `folder` does not exist. Entries count by name alone, so a folder, pipe or link
    // that was set aside is found too.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(prefix + ".damaged-")) out.push_back(e.path().string());
    return out;
}

// Opening creates the file when it is absent, so this also makes new databases. A failed ASSERT
// leaves just this helper: the calling test is marked as failed but runs on.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// ---- the level database ----

class DamagedDatabase : public CatalogueFixture {
protected:
    std::string Path() const { return SqliteService::DatabaseFile(); }
    // The tests plant files in this folder before the service has run, so it has to exist first.
    void Prepare() const { fs::create_directories(GameConfig::DBPath); }
    // Reads through the service's open connection, so call it after Init and before SQLClose. It
    // checks the levels in memory and the soundness of the database behind them.
    void ExpectSeeded() {
        EXPECT_EQ(LevelManager::Instance().NormalLevelDataDic().size(),
                  static_cast<std::size_t>(GameConfig::LocalImageCount));
        auto rows = SqliteService::Instance().Connection->Execute("PRAGMA integrity_check");
        // SQLite answers integrity_check with the single row "ok" or with rows naming problems.
        // One row could still be a problem, hence the text check after it; the ASSERT keeps
        // rows[0] from being read on an empty result.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::get<std::string>(rows[0][0]), "ok");
    }
    ErrorLines errors;
};

// Each round plants something else under the database's name and then starts the level manager as
// a normal run would. All must end alike: a full catalogue, one entry set aside, an error line and
// a regular file at the path.
TEST_F(DamagedDatabase, AFileThatIsNoDatabaseIsSetAsideAndANewOneSeeded) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { Write(p, std::string(4096, 'x')); }},
        {"malformed",
         [](const std::string& p) {
             // The row count doubles with each INSERT ... SELECT: 1, 2, then 4 rows of 3000 random
             // bytes. That is 12000 bytes of content, so the table reaches well past the first
             // 4096 bytes.
             ExecSql(p,
                     "CREATE TABLE t(a); INSERT INTO t VALUES (randomblob(3000));"
                     "INSERT INTO t SELECT a FROM t; INSERT INTO t SELECT a FROM t;");
             // The header stays, the pages after it become noise.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // Opening with in and out but without trunc keeps the bytes that are not overwritten.
             // Bytes 4096 to 12287 are replaced, so the file still begins like a database and the
             // damage shows further in.
             f.seekp(4096);
             f << std::string(8192, '\x5a');
         }},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        // What earlier rounds set aside has to go, or the count of 1 below would fail from the
        // second round on. remove_all is needed because a case can leave a folder with content.
        for (const auto& old : SetAside(GameConfig::DBPath, GameConfig::DBName)) fs::remove_all(old);
        fs::remove_all(Path());
        c.make(Path());
        LevelManager::Instance().Init();
        ExpectSeeded();
        EXPECT_EQ(SetAside(GameConfig::DBPath, GameConfig::DBName).size(), 1u);
        EXPECT_TRUE(errors.Any("is damaged")) << errors.All();
        // symlink_status looks at the entry itself, so a link to a regular file would not pass
        // here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path())));
        // The service is shared by all rounds. Closing it releases the file that the next round
        // deletes and lets the next Init open what is planted then.
        SqliteService::Instance().SQLClose();
    }
}

TEST_F(DamagedDatabase, ALinkInTheDatabasesPlaceIsNeverWrittenThrough) {
    Prepare();
    TempFolder outside;
    const std::string target = outside / "elsewhere.db";
    // The target is a sound database, so being a link is the one thing wrong with what Init finds.
    ExecSql(target, "CREATE TABLE kept(a)");
    const std::string before = Read(target);
    fs::create_symlink(target, Path());
    LevelManager::Instance().Init();
    ExpectSeeded();
    // Comparing all bytes catches any write through the link, even one that would leave the table
    // `kept` in place.
    EXPECT_EQ(Read(target), before);
    EXPECT_FALSE(fs::is_symlink(Path()));
    EXPECT_EQ(SetAside(GameConfig::DBPath, GameConfig::DBName).size(), 1u);
}

// Both files are sound databases; the fault lies in the table. The first has an ID key but no
// rows, the second has a row but neither ID nor key, so a check that merely counts rows would
// accept it.
TEST_F(DamagedDatabase, ALevelTableWithoutRowsOrKeyIsSeededAgain) {
    const char* tables[] = {
        "CREATE TABLE LevelData(ID INTEGER PRIMARY KEY, \"Index\" INTEGER, LevelType INTEGER)",
        "CREATE TABLE LevelData(Name TEXT, Colour TEXT); INSERT INTO LevelData VALUES ('a','b')",
    };
    for (const char* sql : tables) {
        SCOPED_TRACE(sql);
        Prepare();
        // remove returns false for a missing file instead of throwing, so the first round needs no
        // special case.
        fs::remove(Path());
        ExecSql(Path(), sql);
        LevelManager::Instance().Init();
        ExpectSeeded();
        EXPECT_TRUE(errors.Any("seeded again"));
        SqliteService::Instance().SQLClose();
    }
}

// A second connection in this process plays the other program. A lock is not damage: the file must
// stay where it is, with nothing set aside, while the levels are seeded into a database in memory.
TEST_F(DamagedDatabase, ALockedDatabaseIsWaitedForThenTheRunKeepsItsLevelsInMemory) {
    Prepare();
    ExecSql(Path(), "CREATE TABLE other(a)");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &holder), SQLITE_OK);
    // The new file uses SQLite's default rollback journal, where an exclusive transaction shuts
    // out readers as well as writers. Init therefore cannot even look at the tables until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LevelManager::Instance().Init();
    EXPECT_TRUE(SqliteService::Instance().InMemory());
    EXPECT_TRUE(errors.Any("is locked by another process")) << errors.All();
    ExpectSeeded();
    EXPECT_TRUE(SetAside(GameConfig::DBPath, GameConfig::DBName).empty());
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// ---- the game in progress ----

TEST_F(DamagedDatabase, AFailedWriteOfTheGameInProgressKeepsTheOldRecord) {
    fs::create_directories(GameConfig::BaseDataPath);
    SaveData good;
    good.ID = 7;
    good.TilePositionDic = std::map<std::int32_t, std::int32_t>{{0, 1}, {1, 0}};
    LevelManager::Instance().SaveGamingData(good);
    const std::string before = Read(GameConfig::GamingDataSavePath);
    // Read also gives "" for a missing file. Without this check the last comparison could hold
    // although nothing was ever saved.
    ASSERT_FALSE(before.empty());
    // A file-size limit below the record stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error code; by default the
    // signal would end the test process.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Lowering the soft limit alone lets the process raise it again later. The limit binds every
    // regular file the process writes, so it is lifted before the checks print anything.
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    SaveData next = good;
    next.ID = 8;
    LevelManager::Instance().SaveGamingData(next);
    LevelManager::Instance().DeleteGamingData();  // empty text: fits, so it is written
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(errors.Any("was not saved")) << errors.All();
    // The delete has emptied the file, so it no longer shows what the failed save did to the
    // record. The steps below therefore repeat the failed save without a delete and compare with
    // the first record.
    EXPECT_EQ(Read(GameConfig::GamingDataSavePath), "");
    LevelManager::Instance().SaveGamingData(good);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    LevelManager::Instance().SaveGamingData(next);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(Read(GameConfig::GamingDataSavePath), before);
}

TEST_F(DamagedDatabase, AGameRecordThatCannotBeReadIsLoggedAndSetAside) {
    fs::create_directories(GameConfig::BaseDataPath);
    // Three ways to be unreadable: JSON that breaks off, bytes that are no JSON, and valid JSON
    // that is an array where an object is needed.
    const char* texts[] = {"{\"Status\":", "\x01\x02", "[1,2,3]"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Write(GameConfig::GamingDataSavePath, text);
        EXPECT_FALSE(LevelManager::Instance().LoadGamingData());
        EXPECT_FALSE(fs::exists(GameConfig::GamingDataSavePath));
        auto aside = SetAside(GameConfig::BaseDataPath, "GamingData.txt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Read(aside[0]), text);
        // Clears the folder for the next text, which again expects exactly one file set aside.
        fs::remove(aside[0]);
    }
    EXPECT_TRUE(errors.Any("is dropped"));
}

// ---- files that are not regular files ----

TEST(OddFiles, APipeOrAFolderInTheSaveFilesPlaceIsSetAsideWithoutBlocking) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / engine::SaveFile::DefaultFileName;
        c.make(path);
        ErrorLines errors;
        engine::SaveFile file(path);  // a pipe must not block here
        EXPECT_FALSE(file.DamagedCopy().empty());
        EXPECT_TRUE(file.Set<std::int32_t>("Coin", 4));
        // A second object on the same path has to find the value, so a Set that returned true must
        // have reached the disk. The default 0 differs from 4, so a lost value cannot pass.
        EXPECT_EQ(engine::SaveFile(path).Get<std::int32_t>("Coin", 0), 4);
    }
}

// Four processes replace the same file 40 times each, 160 writes in all, with nothing to order
// them. Each writes one letter of its own, 'a' to 'd', so a mix of two writers would show in the
// bytes.
TEST(OddFiles, WritersOfOneFileNeverShareATemporaryFile) {
    TempFolder dir;
    const std::string path = dir / "shared.save";
    constexpr int Writers = 4;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string mine = std::string(20000, static_cast<char>('a' + w));
            bool ok = true;
            // The call stands left of &&, so all 40 writes run even after one has failed.
            for (int i = 0; i < 40; ++i) ok = engine::SaveFile::WriteAtomically(path, mine) && ok;
            // _exit ends the child here without exit handlers or a flush of buffers copied from
            // the parent; a plain return would run the rest of the test a second time.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children have to be gone before the file is read, so that the content checked is final.
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Whole: one writer's bytes, never a mix.
    std::string text = Read(path);
    ASSERT_EQ(text.size(), 20000u);
    EXPECT_EQ(text, std::string(20000, text[0]));
}

// ---- the credential key ----

TEST(DamagedKey, AKeyFileThatIsNoKeyIsSetAsideWithItsValuesAndANewKeyMade) {
    struct Case {
        const char* what;
        void (*make)(const std::string& folder, const std::string& path);
    };
    const Case cases[] = {
        {"truncated", [](const std::string&, const std::string& p) { Write(p, "short"); }},
        {"a folder", [](const std::string&, const std::string& p) { fs::create_directories(p); }},
        {"a link",
         [](const std::string& folder, const std::string& p) {
             // The link leads to a file with content, so it is refused for being a link and not
             // for pointing at nothing.
             Write(folder + "/real.key", std::string(32, 'k'));
             fs::create_symlink(folder + "/real.key", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string keyPath = dir / platform::EncryptedFileStore::KeyFileName;
        const std::string valuesPath = dir / platform::EncryptedFileStore::ValuesFileName;
        {
            // This store makes the key and seals a value with it. Its scope ends before the key is
            // swapped, so no open store sees the change.
            platform::EncryptedFileStore first(dir.Path());
            ASSERT_TRUE(first.Put("AccountToken", "sealed-with-the-old-key"));
        }
        fs::remove(keyPath);
        c.make(dir.Path(), keyPath);
        ErrorLines errors;
        {
            platform::EncryptedFileStore store(dir.Path());
            EXPECT_FALSE(store.Get("AccountToken"));
            EXPECT_TRUE(store.Put("AccountToken", "new"));
        }
        EXPECT_EQ(SetAside(dir.Path(), platform::EncryptedFileStore::KeyFileName).size(), 1u);
        // The values were sealed with the key that is gone and the new key cannot open them, so
        // they have to move aside together with the key file.
        EXPECT_EQ(SetAside(dir.Path(), platform::EncryptedFileStore::ValuesFileName).size(), 1u);
        EXPECT_TRUE(errors.Any("a new key is made")) << errors.All();
        // The next run reads the new key: no new session for every start.
        platform::EncryptedFileStore again(dir.Path());
        EXPECT_EQ(again.Get("AccountToken"), "new");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(keyPath)));
        EXPECT_TRUE(fs::exists(valuesPath));
    }
}

// ---- the data folder ----

TEST(DataFolderCheck, AFolderThatIsAFileIsNamedInTheError) {
    struct Case {
        const char* what;
        std::string blocked;  // below the data folder; made a plain file
    };
    const Case cases[] = {
        {"the data folder", ""},
        {"the game's folder", GameConfig::Project_Name},
        {"the database folder", std::string(GameConfig::Project_Name) + "/GameData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string root = dir / "data";
        const std::string blocked = c.blocked.empty() ? root : root + "/" + c.blocked;
        // Creates the folders above the blocked one, so exactly one step of the path is wrong. For
        // the database folder, the data folder and the game's folder are real and GameData is a
        // file.
        fs::create_directories(fs::path(blocked).parent_path());
        Write(blocked, "not a folder");
        engine::Paths::SetPersistentDataPath(root);
        std::string error;
        EXPECT_FALSE(DataFolder::Prepare(error));
        // The root is just the beginning of the deeper paths, so a message that names the data
        // folder alone fails in the last two cases.
        EXPECT_NE(error.find(blocked), std::string::npos) << error;
    }
}

TEST(DataFolderCheck, AFolderWithoutWritePermissionIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder dir;
    const std::string root = dir / "data";
    fs::create_directories(root);
    ::chmod(root.c_str(), 0500);
    engine::Paths::SetPersistentDataPath(root);
    std::string error;
    EXPECT_FALSE(DataFolder::Prepare(error));
    // The checks are EXPECTs, so the folder gets its write permission back even when one fails.
    EXPECT_NE(error.find(root), std::string::npos) << error;
    ::chmod(root.c_str(), 0700);
}

// The lock belongs to a process, so the first holder has to be a forked child. The path is set
// before the fork, and both processes therefore mean the same folder.
TEST(DataFolderCheck, ASecondInstanceOnOneFolderIsRefused) {
    TempFolder dir;
    engine::Paths::SetPersistentDataPath(dir.Path());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::string error;
        char ok = DataFolder::Lock(error) ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried the lock and reported, so the parent's attempt surely comes
    // second.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    std::string error;
    EXPECT_FALSE(DataFolder::Lock(error));
    EXPECT_NE(error.find("another Quilbex is running"), std::string::npos) << error;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // kill merely sends the signal; the waitpid before this line makes sure the child is gone and
    // its lock with it.
    EXPECT_TRUE(DataFolder::Lock(error)) << error;  // the lock ends with its process
}

}  // namespace
