/*
 * Keeps the player's saved values behind one StatusStore instance, which owns the save file, the
 * credential store and a cache of tokens. The header's Load and Save send string keys that
 * StatusConfig marks as protected to LoadProtected and SaveProtected; the other keys go straight
 * to the save file, and integers pass InRange after they are read. The accessor pair of each key
 * is generated by a macro from the key list. A custom credential store factory has to be set
 * before the instance is built, because the constructor reads it once.
 */
#include "core/StatusUtil.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "core/BrynLog.h"
#include "core/BrynSingleton.h"
#include "core/TimeTool.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "platform/credentials/CredentialStore.h"

namespace {

// Guards g_factory alone; the members of StatusStore have no lock and rely on use from one thread.
std::mutex g_factoryMutex;
StatusUtil::CredentialStoreFactory g_factory;

// The cache of one run: the save file and the credential store with the tokens read so far.
class StatusStore : public BrynSingleton<StatusStore> {
public:
    StatusStore() {
        const std::string folder = engine::Paths::PersistentDataPath();
        file = std::make_unique<engine::SaveFile>(folder + "/" + engine::SaveFile::DefaultFileName);
        StatusUtil::CredentialStoreFactory factory;
        {
            // Only the copy is made under the lock, so a factory that calls
            // SetCredentialStoreFactory does not deadlock.
            std::lock_guard lock(g_factoryMutex);
            factory = g_factory;
        }
        credentials = factory ? factory(folder) : platform::CredentialStore::CreateDefault(folder);
        // Needs both the file and the credential store, so it comes last.
        MigrateClearTokens();
    }

    // A token written in the clear by an older build moves into the credential store; the clear copy stays
    // only while the store cannot take it.
    void MigrateClearTokens() {
        for (const auto& info : StatusConfig::Keys()) {
            if (info.Kind != StatusKeyKind::Protected) continue;
            auto found = file->Find(info.Key);
            if (!found) continue;
            // Null when the entry holds another type. Such an entry, like an empty string, carries
            // no token and is simply deleted below.
            const std::string* clear = std::get_if<std::string>(&*found);
            if (clear && !clear->empty()) {
                if (!credentials->Put(info.Key, *clear)) {
                    BrynLog::StaticLogError("StatusUtil",
                                            "{0} stays in the save file: the credential store refused it",
                                            info.Key);
                    // LoadProtected can then return the token in this run although the store has
                    // none. Skipping the Delete keeps the lasting copy, and the next construction
                    // tries the move again.
                    tokens[info.Key] = *clear;
                    continue;
                }
                tokens[info.Key] = *clear;
            }
            // Reached only once Put has succeeded or when there was no token to keep, so a token
            // is never dropped before the store has it.
            file->Delete(info.Key);
        }
    }

    std::unique_ptr<engine::SaveFile> file;
    std::unique_ptr<platform::CredentialStore> credentials;
    // An entry holding nullopt means "known to be absent", which differs from having no entry,
    // "not asked yet".
    std::map<std::string, std::optional<std::string>> tokens;  // read-through cache of the credential store
    std::set<std::string> reportedOutOfRange;                  // keys whose damage was logged this run
};

}  // namespace

engine::SaveFile& StatusUtil::File() {
    return *StatusStore::Instance().file;
}

// Affects only a StatusStore built later; an existing one keeps the credential store it has.
void StatusUtil::SetCredentialStoreFactory(CredentialStoreFactory factory) {
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

// Both bounds are inclusive and a key without a range accepts any value: with 0..100, 100 passes
// and 101 fails. The stored number is not rewritten here; Load just returns the default instead.
bool StatusUtil::InRange(const std::string& key, std::int64_t value) {
    auto range = StatusConfig::ValueRange(key);
    if (!range || (value >= range->Min && value <= range->Max)) return true;
    auto& reported = StatusStore::Instance().reportedOutOfRange;
    if (reported.insert(key).second)
        BrynLog::StaticLogError("StatusUtil", "{0} holds {1}, outside {2}..{3}: damaged, read as its default",
                                key, value, range->Min, range->Max);
    return false;
}

std::string StatusUtil::LoadProtected(const std::string& key, std::string defaultValue) {
    auto& store = StatusStore::Instance();
    auto it = store.tokens.find(key);
    // The answer is cached even when it is empty, so the store is asked once per key and later
    // outside changes to it go unseen.
    if (it == store.tokens.end()) it = store.tokens.emplace(key, store.credentials->Get(key)).first;
    // The default is not cached, so each caller gets its own.
    return it->second ? *it->second : defaultValue;
}

void StatusUtil::SaveProtected(const std::string& key, const std::string& value) {
    auto& store = StatusStore::Instance();
    // An empty value means removal: after saving "", a load returns the caller's default.
    bool ok = value.empty() ? store.credentials->Remove(key) : store.credentials->Put(key, value);
    // Updated before the result is checked, so the new value holds for this run even if the store
    // refused it.
    store.tokens[key] = value.empty() ? std::nullopt : std::optional<std::string>(value);
    if (!ok) {
        BrynLog::StaticLogError("StatusUtil",
                                "{0} could not be kept in the {1} store; it holds for this run only", key,
                                store.credentials->Name());
        return;
    }
    if (store.file->Has(key)) store.file->Delete(key);  // a clear copy the migration could not move
}

// For Coin the getter calls Load with "Coin" and StatusConfig::Coin, and the setter calls Save
// with "Coin". The identifier is therefore the stored key, and renaming it leaves the old value
// unread.
#define QUILBEX_STATUS_DEFINE(Type, Name, Default, Kind) \
    Type StatusUtil::Name() {                            \
        return Load<Type>(#Name, StatusConfig::Name);    \
    }                                                    \
    void StatusUtil::Name(const Type& value) {           \
        Save<Type>(#Name, value);                        \
    }
QUILBEX_STATUS_KEYS(QUILBEX_STATUS_DEFINE)
#undef QUILBEX_STATUS_DEFINE

void StatusUtil::Delete(const std::string& key) {
    // Saving "" removes the token and caches it as absent. The file entry is deleted for protected
    // keys as well, which clears a leftover clear copy.
    if (StatusConfig::IsProtected(key)) SaveProtected(key, "");
    File().Delete(key);
}

bool StatusUtil::GetPlayerPrefsBool(const std::string& key, bool defaultValue) {
    // The default is inverted like the stored number: true becomes 0, and 0 == 0 gives true. Any
    // stored number but 0 reads false.
    return File().Get<std::int32_t>(key, defaultValue ? 0 : 1) == 0;
}

void StatusUtil::SetPlayerPrefsBool(const std::string& key, bool value) {
    File().Set<std::int32_t>(key, value ? 0 : 1);
}

bool StatusUtil::GetPlayerPrefsBoolByDay(const std::string& key, bool defaultValue) {
    // A new day gives a new key, so the flag falls back to its default.
    return GetPlayerPrefsBool(key + TimeTool::GetCurDate(), defaultValue);
}

void StatusUtil::SetPlayerPrefsBoolByDay(const std::string& key, bool value) {
    SetPlayerPrefsBool(key + TimeTool::GetCurDate(), value);
}

void StatusUtil::DeleteAllSaveData() {
    auto& store = StatusStore::Instance();
    store.file->Clear();
    // The tokens are saved data too; in the Secret Service they would outlive the folder.
    for (const auto& info : StatusConfig::Keys())
        if (info.Kind == StatusKeyKind::Protected) store.credentials->Remove(info.Key);
    // Makes the next LoadProtected ask the store again instead of returning an erased token.
    store.tokens.clear();
    DeleteFilesInPath(engine::Paths::PersistentDataPath());
    // Comes last because the file object is still alive, and a later Save would write the file
    // again.
    engine::World::Current().RequestQuit();
}

bool StatusUtil::DeleteFilesInPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root(path);
    auto refuse = [&](const char* why) {
        BrynLog::StaticLogError("StatusUtil", "DeleteFilesInPath refused {0}: {1}", path, why);
        return false;
    };
    if (path.empty() || !root.is_absolute()) return refuse("not an absolute path");
    // Resolves dots by text alone, so "/home/.." becomes "/" and is caught by the root test.
    fs::path normal = root.lexically_normal();
    if (normal == normal.root_path()) return refuse("the root folder");
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).lexically_normal() == normal)
        return refuse("the home folder");
    auto status = fs::symlink_status(root, ec);
    if (ec || fs::is_symlink(status) || !fs::is_directory(status)) return refuse("not a real folder");

    // The listing is finished before anything is deleted, because changing a folder during
    // iteration makes what the iterator returns unspecified.
    std::vector<fs::path> folders, files;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        auto st = entry.symlink_status(ec);
        if (!ec && fs::is_directory(st))
            folders.push_back(entry.path());
        else
            files.push_back(entry.path());  // links included: removed, not followed
    }
    bool ok = !ec;
    // remove_all removes links inside the folders as links and never descends through them.
    for (const auto& f : folders) {
        fs::remove_all(f, ec);
        if (ec) {
            BrynLog::StaticLogError("StatusUtil", "cannot delete {0}: {1}", f.string(), ec.message());
            ok = false;
        }
    }
    for (const auto& f : files) {
        fs::remove(f, ec);
        if (ec) {
            BrynLog::StaticLogError("StatusUtil", "cannot delete {0}: {1}", f.string(), ec.message());
            ok = false;
        }
    }
    return ok;
}
