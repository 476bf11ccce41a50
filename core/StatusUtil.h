// core/StatusUtil.h: the player's persisted state. One property per key of StatusConfig, named after the key:
// StatusUtil::Coin() reads (the stored value or the default), StatusUtil::Coin(5) stores and writes the whole
// file before it returns. The account tokens live in the credential store instead of the file. Main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/StatusConfig.h"
#include "engine/store/SaveFile.h"

namespace platform {
class CredentialStore;
}

class StatusUtil {
public:
#define QUILBEX_STATUS_PROPERTY(Type, Name, Default, Kind) \
    static Type Name();                                    \
    static void Name(const Type& value);
    QUILBEX_STATUS_KEYS(QUILBEX_STATUS_PROPERTY)
#undef QUILBEX_STATUS_PROPERTY

    // The base of the by-day key of the first-win popup.
    static inline const std::string IsShowFirstCompleteToday = "IsShowFirstCompleteToday";

    // Keys built at run time ("AccountUserId" + kind, achievement names, ...).
    template <engine::SaveType T>
    static T Load(const std::string& key, T defaultValue) {
        if constexpr (std::is_same_v<T, std::string>)
            if (StatusConfig::IsProtected(key)) return LoadProtected(key, std::move(defaultValue));
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
            T value = File().Get<T>(key, defaultValue);
            if (!InRange(key, value)) return defaultValue;
            return value;
        }
        return File().Get<T>(key, std::move(defaultValue));
    }
    static std::string Load(const std::string& key, const char* defaultValue) {
        return Load<std::string>(key, std::string(defaultValue));
    }
    template <engine::SaveType T>
    static void Save(const std::string& key, T value) {
        if constexpr (std::is_same_v<T, std::string>)
            if (StatusConfig::IsProtected(key)) return SaveProtected(key, value);
        File().Set<T>(key, std::move(value));
    }
    static void Save(const std::string& key, const char* value) {
        Save<std::string>(key, std::string(value));
    }
    static void Delete(const std::string& key);

    // A flag kept as an int32 with the inverted meaning: 0 is true, 1 is false; absent reads `defaultValue`.
    static bool GetPlayerPrefsBool(const std::string& key, bool defaultValue);
    static void SetPlayerPrefsBool(const std::string& key, bool value);
    // The same under `key` + today's local date "yyyyMMdd": one flag per calendar day.
    static bool GetPlayerPrefsBoolByDay(const std::string& key, bool defaultValue);
    static void SetPlayerPrefsBoolByDay(const std::string& key, bool value);

    // Erases the save file, the tokens and everything in the persistent data folder, then asks the app to
    // quit.
    static void DeleteAllSaveData();
    // Deletes every sub-folder of `path` with its contents, then every file in it; `path` stays. Links are
    // removed as links, never followed. Refuses (logged) a path that is not an absolute real folder, the
    // root or the home folder.
    static bool DeleteFilesInPath(const std::string& path);

    // The cache; made on first use from the file in engine::Paths::PersistentDataPath().
    static engine::SaveFile& File();
    // How the credential store is made when the cache is (default: CredentialStore::CreateDefault). Kept
    // across singleton resets, so tests set it once per fixture.
    using CredentialStoreFactory =
        std::function<std::unique_ptr<platform::CredentialStore>(const std::string& folder)>;
    static void SetCredentialStoreFactory(CredentialStoreFactory factory);

private:
    // False, with an error line the first time, when `value` lies outside the key's range.
    static bool InRange(const std::string& key, std::int64_t value);
    static std::string LoadProtected(const std::string& key, std::string defaultValue);
    static void SaveProtected(const std::string& key, const std::string& value);
};
