/*
 * Builds the engine's folder strings from environment variables with fixed fallbacks. The data
 * paths are worked out afresh on each call, while the player's folder is kept in one mutex-guarded
 * string that a setter can replace.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::string g_persistent;

std::string FromEnvOrHome(const char* var, const char* homeSuffix) {
    // A variable set to an empty string counts as unset.
    if (const char* v = std::getenv(var); v && *v) return std::string(v) + "/quilbex";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + homeSuffix + "/quilbex";
}
}  // namespace

std::string Paths::DataRoot() {
    if (const char* v = std::getenv("QUILBEX_DATA_ROOT"); v && *v) return v;
    return std::string(QUILBEX_SOURCE_DIR) + "/data";
}

std::string Paths::StreamingAssetsPath() {
    return DataRoot() + "/StreamingAssets";
}

std::string Paths::PersistentDataPath() {
    std::lock_guard lock(g_mutex);
    if (g_persistent.empty()) g_persistent = FromEnvOrHome("XDG_DATA_HOME", "/.local/share");
    std::error_code ec;
    std::filesystem::create_directories(g_persistent, ec);
    return g_persistent;
}

void Paths::SetPersistentDataPath(std::string path) {
    std::lock_guard lock(g_mutex);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // An empty path makes the next read fall back to the default.
    g_persistent = std::move(path);
}

std::string Paths::ConfigPath() {
    return FromEnvOrHome("XDG_CONFIG_HOME", "/.config");
}

}  // namespace engine
