// engine/store/SaveFile.h: the key-value save file. Typed values by text key, held in one in-memory cache;
// every change rewrites the whole file before it returns, atomically (temporary file, flush, rename), so a
// crash at any moment leaves either the old file or the new one. A file that cannot be read back is moved
// aside (".damaged-<time>"), an error line names it, and the store starts empty.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine {

using SaveList = std::vector<std::int32_t>;
using SaveValue =
    std::variant<std::int32_t, std::int64_t, bool, std::string, float, double, DateTime, SaveList>;

template <class T, class V>
struct IsSaveAlternative;
template <class T, class... A>
struct IsSaveAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};
template <class T>
concept SaveType = IsSaveAlternative<T, SaveValue>::value;

class SaveFile {
public:
    static constexpr const char* DefaultFileName = "quilbex.save";

    // Loads `path` (a missing file is an empty store).
    explicit SaveFile(std::string path);

    const std::string& Path() const { return _path; }
    // Where a damaged file was moved at load, empty when it loaded cleanly.
    const std::string& DamagedCopy() const { return _damagedCopy; }

    bool Has(const std::string& key) const;
    std::optional<SaveValue> Find(const std::string& key) const;
    // The stored value, or `fallback` when the key is absent or holds another type.
    template <SaveType T>
    T Get(const std::string& key, T fallback) const {
        std::lock_guard lock(_mutex);
        auto it = _values.find(key);
        if (it == _values.end()) return fallback;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }
    // Stores and writes the file. False when the disk write failed (the value stays in the cache and the
    // reason is logged).
    template <SaveType T>
    bool Set(const std::string& key, T value) {
        std::lock_guard lock(_mutex);
        _values[key] = SaveValue(std::move(value));
        return WriteLocked();
    }
    bool Set(const std::string& key, const char* value) { return Set(key, std::string(value)); }
    // Removes a key and writes the file; true also when the key was absent.
    bool Delete(const std::string& key);
    // Removes every key and writes the (now empty) file.
    bool Clear();
    std::vector<std::string> Keys() const;

    // The file's text for the current cache.
    std::string Serialize() const;

    // Writes `bytes` to `path` through a temporary file of a name no other writer uses ("<path>.tmp-XXXXXX"):
    // write, fsync, rename, fsync of the folder. The target is never a half-written file, and on failure the
    // old file stays. On failure returns false and sets `error`.
    static bool WriteAtomically(const std::string& path, std::string_view bytes,
                                std::string* error = nullptr);
    // Reads the whole of `path` when it is a regular file (never a link, a folder or a pipe, which would
    // block). False with an empty `error` when there is no file; false with the reason otherwise.
    static bool ReadRegularFile(const std::string& path, std::string& text, std::string& error);
    // Renames `path` (whatever it is; a link is moved, not followed) to "<path>.damaged-<time>" and returns
    // that name; empty, with the reason in `error`, when it could not be moved.
    static std::string SetAside(const std::string& path, std::string* error = nullptr);

private:
    void Load();
    bool WriteLocked();
    std::string SerializeLocked() const;

    std::string _path;
    std::string _damagedCopy;
    std::map<std::string, SaveValue> _values;
    mutable std::mutex _mutex;
};

}  // namespace engine
