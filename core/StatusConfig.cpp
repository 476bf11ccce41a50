/*
 * Answers questions about save keys: the rows themselves come from the macro table in the header,
 * while the permitted ranges are listed here by key name and must be kept in step with it by hand.
 */
#include "core/StatusConfig.h"

#include <algorithm>
#include <limits>
#include <vector>

std::span<const StatusKeyInfo> StatusConfig::Keys() {
#define QUILBEX_STATUS_INFO(Type, Name, Default, Kind) \
    StatusKeyInfo{#Name, engine::SaveValue(StatusConfig::Name), StatusKeyKind::Kind},
    // Built once, on the first call, so the returned span stays valid afterwards.
    static const std::vector<StatusKeyInfo> keys = {QUILBEX_STATUS_KEYS(QUILBEX_STATUS_INFO)};
#undef QUILBEX_STATUS_INFO
    return keys;
}

// An unknown key gives false.
bool StatusConfig::IsProtected(const std::string& key) {
    auto keys = Keys();
    return std::any_of(keys.begin(), keys.end(), [&](const StatusKeyInfo& k) {
        return k.Kind == StatusKeyKind::Protected && key == k.Key;
    });
}

std::optional<StatusConfig::Range> StatusConfig::ValueRange(const std::string& key) {
    struct Entry {
        const char* Key;
        Range Values;
    };
    // -1 stands for "none yet" in the side-level and level-record keys.
    static const Entry entries[] = {
        {"CurrentNormalLevelIndex", {0, MaxLevelIndex}},
        {"HighestNormalLevelIndex", {0, MaxLevelIndex}},
        {"CurrentSpecialLevelIndex", {-1, MaxLevelIndex}},
        {"HighestSpecialLevelIndex", {-1, MaxLevelIndex}},
        {"MinSideLevelStartLevel", {-1, MaxLevelIndex}},
        {"CurrentLevelDataID", {-1, std::numeric_limits<std::int32_t>::max()}},
        {"CurrentDiffIndex", {0, 2}},
        {"CurrentGameMode", {0, 1}},
    };
    // Both ends are allowed: CurrentDiffIndex may be 0, 1 or 2. An unlisted key gives nullopt,
    // meaning no limit.
    for (const auto& e : entries)
        if (key == e.Key) return e.Values;
    return std::nullopt;
}
