#include "app/Settings.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace app {

namespace {
nlohmann::json ReadJson(const std::string& path, bool required) {
    std::ifstream in(path);
    if (!in) {
        if (required) engine::Logger::Error("settings file missing: " + path);
        return nlohmann::json::object();
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        engine::Logger::Error("settings file " + path + " is not valid JSON (" + e.what() + "); ignored");
        return nlohmann::json::object();
    }
}
}  // namespace

nlohmann::json LoadSettings() {
    auto settings = ReadJson(engine::Paths::DataRoot() + "/settings.json", true);
    auto user = ReadJson(engine::Paths::ConfigPath() + "/settings.json", false);
    if (user.is_object()) settings.merge_patch(user);
    return settings;
}

}  // namespace app
