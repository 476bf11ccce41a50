#include "core/StatusConfig.h"

#include <algorithm>
#include <vector>

std::span<const StatusKeyInfo> StatusConfig::Keys() {
#define QUILBEX_STATUS_INFO(Type, Name, Default, Kind) \
    StatusKeyInfo{#Name, engine::SaveValue(StatusConfig::Name), StatusKeyKind::Kind},
    static const std::vector<StatusKeyInfo> keys = {QUILBEX_STATUS_KEYS(QUILBEX_STATUS_INFO)};
#undef QUILBEX_STATUS_INFO
    return keys;
}

bool StatusConfig::IsProtected(const std::string& key) {
    auto keys = Keys();
    return std::any_of(keys.begin(), keys.end(), [&](const StatusKeyInfo& k) {
        return k.Kind == StatusKeyKind::Protected && key == k.Key;
    });
}
