// The encrypted-file credential store: values round-trip, are not readable in the file, and a tampered or
// foreign value is refused rather than misread.
#include <sys/stat.h>

#include <fstream>

#include "CoreDataFixture.h"
#include "engine/store/SaveFile.h"
#include "platform/credentials/EncryptedFileStore.h"

using platform::EncryptedFileStore;

// Writes secrets through one EncryptedFileStore and reads them back through another on the same
// TempFolder, so the answers must come from disk. Two files in that folder are also handled
// directly: the values file, whose entries are rewritten through engine::SaveFile, and the key
// file, which is deleted, loosened or replaced by a link. ErrorLines collects what the store logs
// meanwhile. The last test only asks which store the factory picks.
TEST(EncryptedFileStore, ValuesSurviveANewInstanceAndRemove) {
    TempFolder dir;
    {
        EncryptedFileStore store(dir.Path());
        ASSERT_TRUE(store.Put("AccountToken", "abc"));
        ASSERT_TRUE(store.Put("GoogleIdToken", std::string(3000, 'g')));
    }
    EncryptedFileStore store(dir.Path());
    EXPECT_EQ(store.Get("AccountToken"), "abc");
    EXPECT_EQ(store.Get("GoogleIdToken"), std::string(3000, 'g'));
    EXPECT_EQ(store.Get("AppleIdToken"), std::nullopt);
    EXPECT_TRUE(store.Remove("AccountToken"));
    EXPECT_TRUE(store.Remove("AccountToken"));
    EXPECT_EQ(EncryptedFileStore(dir.Path()).Get("AccountToken"), std::nullopt);
}

TEST(EncryptedFileStore, TamperedSwappedOrForeignValuesAreRefused) {
    TempFolder dir;
    {
        EncryptedFileStore store(dir.Path());
        ASSERT_TRUE(store.Put("AccountToken", "token-a"));
        ASSERT_TRUE(store.Put("AppleIdToken", "token-b"));
    }
    const std::string values = dir / EncryptedFileStore::ValuesFileName;
    // SaveFile reads the raw stored text, past the store's decryption, so a and b are the
    // encrypted forms.
    auto a = engine::SaveFile(values).Get<std::string>("AccountToken", "");
    auto b = engine::SaveFile(values).Get<std::string>("AppleIdToken", "");
    std::string flipped = a;
    // A final '0' becomes '1' and any other character becomes '0', so the text always differs
    // while its length stays the same.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string stored;
    };
    // b is intact and made under the same key, so its refusal shows that a value is tied to its
    // name. a.substr(5) drops the five characters of "gcm1:".
    const Case cases[] = {{"one bit flipped", flipped},
                          {"value of another key", b},
                          {"not hex", "gcm1:zz"},
                          {"no prefix", a.substr(5)},
                          {"too short", "gcm1:00ff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SaveFile(values).Set<std::string>("AccountToken", c.stored);
        ErrorLines errors;
        EXPECT_EQ(EncryptedFileStore(dir.Path()).Get("AccountToken"), std::nullopt);
        EXPECT_TRUE(errors.Any("AccountToken"));
        // The log may name the entry but must not show its plain value.
        EXPECT_FALSE(errors.Any("token-a"));
    }
    // Under a new key (another machine's folder) the old value does not decrypt.
    engine::SaveFile(values).Set<std::string>("AccountToken", a);
    // The intact value was just put back, so only the lost key can explain the refusal below.
    std::filesystem::remove(dir / EncryptedFileStore::KeyFileName);
    EncryptedFileStore fresh(dir.Path());
    ASSERT_TRUE(fresh.Put("Other", "x"));
    EXPECT_EQ(fresh.Get("AccountToken"), std::nullopt);
}

TEST(EncryptedFileStore, KeyFileOpenToOthersIsNarrowedAndALinkIsNotUsed) {
    TempFolder dir;
    ASSERT_TRUE(EncryptedFileStore(dir.Path()).Put("AccountToken", "abc"));
    const std::string key = dir / EncryptedFileStore::KeyFileName;
    chmod(key.c_str(), 0644);
    {
        ErrorLines errors;
        EXPECT_EQ(EncryptedFileStore(dir.Path()).Get("AccountToken"), "abc");
        EXPECT_TRUE(errors.Any("readable by others"));
    }
    struct stat st {};
    stat(key.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The link leads to the very same key bytes, so the empty answer comes from the link and not
    // from a wrong key.
    std::filesystem::rename(key, dir / "elsewhere.key");
    std::filesystem::create_symlink(dir / "elsewhere.key", key);
    EXPECT_EQ(EncryptedFileStore(dir.Path()).Get("AccountToken"), std::nullopt);
}

// The encrypted files are chosen when asked for, and whenever no Secret Service is tried.
TEST(CredentialStore, DefaultChoiceCanBeForcedToTheEncryptedFiles) {
    TempFolder dir;
    EXPECT_EQ(platform::CredentialStore::CreateDefault(dir.Path(), false)->Name(), "encrypted file");
    // Process-wide, so it has to be unset again for later tests.
    setenv("QUILBEX_CREDENTIAL_STORE", "file", 1);
    EXPECT_EQ(platform::CredentialStore::CreateDefault(dir.Path(), true)->Name(), "encrypted file");
    unsetenv("QUILBEX_CREDENTIAL_STORE");
}
