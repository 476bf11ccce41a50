#include "ads/FirebaseService.h"

#include <cstdlib>

#include "core/BrynLog.h"

FirebaseService::FirebaseService() {
    _defaults = {
        {"ad_interstitial_interval", "0.0"},
        {"interstitial_ad_scene", "7"},
        {"show_side_level", "10"},
        {"rate_pop_level_show", "6"},
    };
}

void FirebaseService::Activate(const std::map<std::string, std::string>& values) {
    std::lock_guard lock(_mutex);
    for (auto& [k, v] : values) _active[k] = v;
}

std::string FirebaseService::Raw(const std::string& key) const {
    std::lock_guard lock(_mutex);
    if (auto it = _active.find(key); it != _active.end()) return it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return it->second;
    return {};
}

bool FirebaseService::GetBoolRemoteConfig(const std::string& key) const {
    auto v = Raw(key);
    return v == "true" || v == "True" || v == "1";
}
int FirebaseService::GetIntRemoteConfig(const std::string& key) const {
    return std::atoi(Raw(key).c_str());
}
float FirebaseService::GetFloatRemoteConfig(const std::string& key) const {
    return static_cast<float>(std::atof(Raw(key).c_str()));
}
std::string FirebaseService::GetStringRemoteConfig(const std::string& key) const {
    return Raw(key);
}

void FirebaseService::CheckUpdatePanel(std::function<void()> callback) {
    // Without the update popup no update can be offered: the start goes on at once.
    if (callback) callback();
}

void FirebaseService::InitMessage() {
    BrynLog::StaticLog("FirebaseDebug", "InitMessage");
}
