// The persisted player state: defaults from a fresh folder, every type across a restart, the inverted and
// by-day flags, the tokens in the protected store, and the erase of everything.
#include <sys/stat.h>

#include <fstream>

#include "CoreDataFixture.h"
#include "core/GameConfig.h"
#include "engine/core/World.h"

using engine::DateTime;

// Every key of the table reads its default through its property and through Load, and nothing is written.
TEST_F(StatusTest, FreshFolderReadsEveryDefault) {
// Expands once per row of the key table, so a new key is covered without touching this test. The
// name serves as accessor, as stored key text and as failure message; Type(Default) makes both
// sides the same type.
#define CHECK_DEFAULT(Type, Name, Default, Kind)           \
    EXPECT_EQ(StatusUtil::Name(), Type(Default)) << #Name; \
    EXPECT_EQ(StatusUtil::Load<Type>(#Name, Type(Default)), Type(Default)) << #Name;
    QUILBEX_STATUS_KEYS(CHECK_DEFAULT)
#undef CHECK_DEFAULT
    EXPECT_TRUE(StatusUtil::File().Keys().empty());
    // Reading a default must not save it; otherwise a later change of default would not reach
    // players who had only read the old one.
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
}

// The defaults a first start depends on, as the game expects them.
TEST_F(StatusTest, FirstStartDefaults) {
    EXPECT_EQ(StatusUtil::Hint(), 1);
    EXPECT_EQ(StatusUtil::Preview(), 1);
    EXPECT_EQ(StatusUtil::Coin(), 0);
    EXPECT_EQ(StatusUtil::CurrentLevelDataID(), -1);
    EXPECT_EQ(StatusUtil::CurrentSpecialLevelIndex(), -1);
    EXPECT_EQ(StatusUtil::HighestSpecialLevelIndex(), -1);
    EXPECT_EQ(StatusUtil::MinSideLevelStartLevel(), -1);
    for (bool on : {StatusUtil::GDPR(), StatusUtil::MusicOn(), StatusUtil::SoundOn(), StatusUtil::VibrateOn(),
                    StatusUtil::IsNewPlayer()})
        EXPECT_TRUE(on);
    EXPECT_EQ(StatusUtil::UserInfoData(), "{}");
    for (const auto& v :
         {StatusUtil::InstallVersion(), StatusUtil::CurrentVersion(), StatusUtil::UpdateFromVersion()})
        EXPECT_EQ(v, "0.0.0");
    EXPECT_EQ(StatusUtil::LaunchDate().ToString("yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
    // A fixed count, so adding or removing a key in the table has to be matched here.
    EXPECT_EQ(StatusConfig::Keys().size(), 77u);
}

TEST_F(StatusTest, EveryTypeSurvivesARestart) {
    const DateTime launch{2024, 10, 27, 1, 59, 59, 0, 120};
    StatusUtil::Coin(5);
    // Five billion is above 4,294,967,295, so a value squeezed through 32 bits anywhere on the way
    // would come back changed.
    StatusUtil::CurrentNormalLevelIndex(5'000'000'000LL);
    StatusUtil::GDPR(false);
    StatusUtil::UserInfoData(R"({"a":1})");
    // 0.125, 2.5 and 0.75 are exact in binary, so the comparisons after the restart can ask for
    // equality.
    StatusUtil::lt_ad_Value(0.125);
    StatusUtil::PREF_TaichiTroasCache(2.5f);
    StatusUtil::LaunchDate(launch);
    // The numbers are out of order on purpose of the check: 4, 1, 9 must come back as stored, not
    // sorted.
    StatusUtil::GotBoardIdList({4, 1, 9});
    StatusUtil::Save<float>("Complete", 0.75f);
    Restart();
    EXPECT_EQ(StatusUtil::Coin(), 5);
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), 5'000'000'000LL);
    EXPECT_FALSE(StatusUtil::GDPR());
    EXPECT_EQ(StatusUtil::UserInfoData(), R"({"a":1})");
    EXPECT_EQ(StatusUtil::lt_ad_Value(), 0.125);
    EXPECT_EQ(StatusUtil::PREF_TaichiTroasCache(), 2.5f);
    EXPECT_EQ(StatusUtil::LaunchDate(), launch);
    EXPECT_EQ(StatusUtil::GotBoardIdList(), (StatusList{4, 1, 9}));
    EXPECT_EQ(StatusUtil::Load<float>("Complete", 0), 0.75f);
    StatusUtil::Delete("Complete");
    // A second restart shows that the deletion itself reached the disk and was not just made in
    // memory.
    Restart();
    EXPECT_EQ(StatusUtil::Load<float>("Complete", 0), 0);
}

TEST_F(StatusTest, DamagedSaveFileStartsFromDefaultsAndIsKeptAside) {
    StatusUtil::Coin(500);
    Restart();
    auto text = ReadFile(SaveFilePath());
    // Cut between the restart and the next access, because that access is what loads the file.
    // Half of the text is no longer a complete document.
    std::ofstream(SaveFilePath(), std::ios::trunc) << text.substr(0, text.size() / 2);
    EXPECT_EQ(StatusUtil::Coin(), 0);
    // Hint falls back to 1 and not to zero, so the damaged file leads to the table's defaults and
    // not to blank values.
    EXPECT_EQ(StatusUtil::Hint(), 1);
    EXPECT_FALSE(StatusUtil::File().DamagedCopy().empty());
    EXPECT_TRUE(errors.Any("kept as"));
}

TEST_F(StatusTest, InvertedFlagStoresZeroForTrue) {
    StatusUtil::SetPlayerPrefsBool("Flag", true);
    // The default -1 tells a missing key from a stored 0; with 0 as default this check would pass
    // even if nothing had been written.
    EXPECT_EQ(StatusUtil::File().Get<std::int32_t>("Flag", -1), 0);
    StatusUtil::File().Set<std::int32_t>("Flag", 1);
    EXPECT_FALSE(StatusUtil::GetPlayerPrefsBool("Flag", true));
    // An absent key gives back the caller's default as it is; the inversion applies only to a
    // stored number.
    EXPECT_TRUE(StatusUtil::GetPlayerPrefsBool("Absent", true));
    EXPECT_FALSE(StatusUtil::GetPlayerPrefsBool("Absent", false));
}

// A flag set today reads its default tomorrow and reads true again when the clock goes back.
TEST_F(StatusTest, ByDayFlagBelongsToOneLocalDay) {
    // A zone with a fixed offset and no changes, so the day boundary does not depend on the
    // machine running the test.
    TimeTool::SetTimeZone(std::make_shared<TransitionZone>(120, std::vector<TransitionZone::Change>{}));
    const double today = DateTime{2024, 5, 1, 23, 30, 0, 0, 120}.ToUnixSeconds();
    TimeTool::SetClock([&] { return today; });
    StatusUtil::SetPlayerPrefsBoolByDay(StatusUtil::IsShowFirstCompleteToday, true);
    // The local date is appended to the key, and the stored number is inverted like the other
    // flags: true on 1 May 2024 becomes 0 under the suffix 20240501.
    EXPECT_EQ(StatusUtil::File().Get<std::int32_t>("IsShowFirstCompleteToday20240501", -1), 0);
    // An hour after 23:30 is 00:30 on 2 May, so the key has another suffix, nothing is stored
    // under it and the default is returned.
    TimeTool::SetClock([&] { return today + 3600; });
    EXPECT_FALSE(StatusUtil::GetPlayerPrefsBoolByDay(StatusUtil::IsShowFirstCompleteToday, false));
    TimeTool::SetClock([&] { return today; });
    EXPECT_TRUE(StatusUtil::GetPlayerPrefsBoolByDay(StatusUtil::IsShowFirstCompleteToday, false));
}

TEST_F(StatusTest, TokensNeverReachTheSaveFileInTheClear) {
    StatusUtil::AccountToken("session-secret-123");
    StatusUtil::GoogleIdToken("google-secret-456");
    StatusUtil::Coin(1);
    // Both files are searched, since a token written unprotected into the values file would be
    // just as readable as one in the save file.
    auto text = ReadFile(SaveFilePath()) + ReadFile(folder / platform::EncryptedFileStore::ValuesFileName);
    EXPECT_EQ(text.find("session-secret-123"), std::string::npos);
    EXPECT_EQ(text.find("google-secret-456"), std::string::npos);
    Restart();
    EXPECT_EQ(StatusUtil::AccountToken(), "session-secret-123");
    EXPECT_EQ(StatusUtil::GoogleIdToken(), "google-secret-456");
    // Setting an empty token has to replace the stored one; after a restart the old session must
    // not reappear.
    StatusUtil::AccountToken("");
    Restart();
    EXPECT_EQ(StatusUtil::AccountToken(), "");
    struct stat st {};
    ASSERT_EQ(stat((folder / platform::EncryptedFileStore::KeyFileName).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions. 0600 lets only the owner read
    // and write the key file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A token that an older build left in the clear is read, moved into the protected store and removed.
TEST_F(StatusTest, ClearTokenIsMigratedToTheProtectedStore) {
    {
        // Lives in its own block so that it is gone before StatusUtil opens the same path; two
        // open copies could overwrite each other's values.
        engine::SaveFile old(SaveFilePath());
        old.Set<std::string>("AccountToken", "old-clear-token");
        // An empty token holds nothing worth moving, but its key must still disappear from the
        // save file.
        old.Set<std::string>("AppleIdToken", "");
        old.Set<std::int32_t>("Coin", 7);
    }
    EXPECT_EQ(StatusUtil::AccountToken(), "old-clear-token");
    EXPECT_EQ(StatusUtil::Coin(), 7);
    // The order matters: the first read above triggers the move, and only then can the key be
    // expected to be gone.
    EXPECT_FALSE(StatusUtil::File().Has("AccountToken"));
    EXPECT_FALSE(StatusUtil::File().Has("AppleIdToken"));
    EXPECT_EQ(ReadFile(SaveFilePath()).find("old-clear-token"), std::string::npos);
    Restart();
    // The save file no longer holds the token, so after the restart this value can come only from
    // the protected store.
    EXPECT_EQ(StatusUtil::AccountToken(), "old-clear-token");
}

// When the protected store refuses, the clear token stays where it was rather than being lost.
TEST_F(StatusTest, RefusedMigrationKeepsTheToken) {
    // Refuses each write and finds nothing on a read, so a token that is still returned must come
    // from the save file.
    struct RefusingStore : platform::CredentialStore {
        bool Put(const std::string&, const std::string&) override { return false; }
        std::optional<std::string> Get(const std::string&) override { return std::nullopt; }
        bool Remove(const std::string&) override { return false; }
        std::string Name() const override { return "refusing"; }
    };
    // Installed before StatusUtil is first used in this test, so that the move of the clear token
    // already meets the refusing store.
    StatusUtil::SetCredentialStoreFactory(
        [](const std::string&) { return std::make_unique<RefusingStore>(); });
    {
        engine::SaveFile old(SaveFilePath());
        old.Set<std::string>("GoogleIdToken", "kept-token");
    }
    EXPECT_EQ(StatusUtil::GoogleIdToken(), "kept-token");
    EXPECT_TRUE(StatusUtil::File().Has("GoogleIdToken"));
    EXPECT_TRUE(errors.Any("GoogleIdToken stays in the save file"));
}

TEST_F(StatusTest, AccountUserIdKeysAreBuiltAtRunTime) {
    // The key is a prefix plus a provider name and has no accessor of its own, so the caller
    // supplies the default with each read.
    EXPECT_EQ(StatusUtil::Load(std::string(GameConfig::AccountUserId) + "Facebook", ""), "");
    StatusUtil::Save(std::string(GameConfig::AccountUserId) + "Google", "g-42");
    Restart();
    EXPECT_EQ(StatusUtil::Load(std::string(GameConfig::AccountUserId) + "Google", ""), "g-42");
}

TEST_F(StatusTest, DeleteAllSaveDataEmptiesTheFolderAndQuits) {
    StatusUtil::Coin(99);
    StatusUtil::AccountToken("t");
    std::filesystem::create_directories(folder / "MainGame/ImageCache");
    std::ofstream(folder / "MainGame/GamingData.txt") << "{}";
    // A link inside the folder is removed as a link; what it points to stays.
    TempFolder outside;
    std::ofstream(outside / "keep.txt") << "keep";
    // One link leads to a directory and the other to a file. An erase that followed the directory
    // link would delete keep.txt outside the app's folder.
    std::filesystem::create_directory_symlink(outside.Path(), folder / "MainGame/link");
    std::filesystem::create_symlink(outside / "keep.txt", folder / "filelink");

    StatusUtil::DeleteAllSaveData();
    // The contents go but the folder itself stays; is_empty would throw if it were missing.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
    EXPECT_TRUE(engine::World::Current().QuitRequested());
    EXPECT_EQ(StatusUtil::Coin(), 0);
    EXPECT_EQ(StatusUtil::AccountToken(), "");
    // Checks again after a restart, because values still held in memory could have been written
    // back to the emptied folder.
    Restart();
    EXPECT_EQ(StatusUtil::Coin(), 0);
    EXPECT_EQ(StatusUtil::AccountToken(), "");
}

TEST_F(StatusTest, DeleteFilesInPathRefusesWhatIsNotTheAppsFolder) {
    TempFolder target;
    std::ofstream(target / "keep.txt") << "keep";
    std::filesystem::create_directory_symlink(target.Path(), folder / "alias");
    // HOME may be unset; the list then repeats "/", which has to be refused anyway.
    const char* home = std::getenv("HOME");
    for (const std::string& path : {std::string(), std::string("relative/dir"), std::string("/"),
                                    folder / "alias", folder / "missing", std::string(home ? home : "/")}) {
        // Adds the path to a failure message, without which the six cases would look alike.
        SCOPED_TRACE(path);
        EXPECT_FALSE(StatusUtil::DeleteFilesInPath(path));
    }
    // The alias is the case that could do harm: it lies in the app's folder but points to this
    // one, so the path has to be refused before anything is listed through it.
    EXPECT_TRUE(std::filesystem::exists(target / "keep.txt"));
}
