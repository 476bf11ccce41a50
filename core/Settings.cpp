/*
 * Builds one JSON settings object from three layers, each overriding the one before: the shipped
 * file, the user's file and prefixed environment variables. Bad input is logged and skipped, so
 * loading still yields an object. Current loads it on first use and caches it; Set replaces the
 * cache, and when called first keeps the files from being read.
 */
#include "core/Settings.h"

#include <fstream>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

extern char** environ;

namespace {

std::mutex g_mutex;
nlohmann::json g_current;
bool g_loaded = false;

constexpr const char* EnvPrefix = "QUILBEX__";

// A missing file and broken content both give an empty object, which merges as no change; required
// only decides whether absence is logged.
nlohmann::json ReadJson(const std::string& path, bool required) {
    std::ifstream in(path);
    if (!in) {
        if (required) engine::Logger::Error("settings file missing: " + path);
        return nlohmann::json::object();
    }
    try {
        auto j = nlohmann::json::parse(in);
        if (j.is_object()) return j;
        engine::Logger::Error("settings file " + path + " does not hold an object; ignored");
    } catch (const std::exception& e) {
        engine::Logger::Error("settings file " + path + " is not valid JSON (" + e.what() + "); ignored");
    }
    return nlohmann::json::object();
}

// Splits at the first double underscore after the prefix: QUILBEX__audio__volume would address the
// key volume in the section audio.
void ApplyOverride(nlohmann::json& settings, const std::string& name, const std::string& text) {
    std::string rest = name.substr(std::string(EnvPrefix).size());
    auto sep = rest.find("__");
    if (sep == std::string::npos) {
        engine::Logger::Error("environment setting " + name + " names no section; ignored");
        return;
    }
    std::string section = rest.substr(0, sep), key = rest.substr(sep + 2);
    // Only settings the files already define can be overridden, so a mistyped name cannot add one.
    if (!settings.contains(section) || !settings[section].is_object() || !settings[section].contains(key)) {
        engine::Logger::Error("environment setting " + name + " names no known setting; ignored");
        return;
    }
    auto& target = settings[section][key];
    // Text is stored as it stands, so 5 becomes the string "5" and needs no quotes.
    if (target.is_string()) {
        target = text;
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    // The parser types 5 as unsigned and -5 as signed, so whole numbers are compared as one kind;
    // a float setting takes 2 as well, but an integer setting refuses 2.5.
    bool sameType = !parsed.is_discarded() &&
                    (parsed.type() == target.type() || (parsed.is_number() && target.is_number_float()) ||
                     (parsed.is_number_integer() && target.is_number_integer()));
    if (!sameType) {
        engine::Logger::Error("environment setting " + name +
                              " does not have the type of the setting; ignored");
        return;
    }
    target = parsed;
}

}  // namespace

nlohmann::json Settings::Load(const std::string& shippedFile, const std::string& userFile,
                              const Environment& env) {
    auto settings = ReadJson(shippedFile, true);
    auto user = ReadJson(userFile, false);
    // Merges key by key inside the sections; a null in the user's file removes the setting, and an
    // override for it is then refused.
    settings.merge_patch(user);
    for (const auto& [name, value] : env)
        if (name.rfind(EnvPrefix, 0) == 0) ApplyOverride(settings, name, value);
    return settings;
}

Settings::Environment Settings::ProcessEnvironment() {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        // Splits at the first equals sign, so the value may contain more.
        if (eq != std::string::npos) env.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return env;
}

nlohmann::json Settings::LoadDefault() {
    return Load(engine::Paths::DataRoot() + "/settings.json", engine::Paths::ConfigPath() + "/settings.json",
                ProcessEnvironment());
}

const nlohmann::json& Settings::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        g_current = LoadDefault();
        g_loaded = true;
    }
    return g_current;
}

void Settings::Set(nlohmann::json settings) {
    std::lock_guard lock(g_mutex);
    g_current = std::move(settings);
    g_loaded = true;
}

nlohmann::json Settings::Section(const std::string& name) {
    const auto& all = Current();
    auto it = all.find(name);
    // A section that is absent or not an object reads as empty, so callers need not tell the cases
    // apart.
    if (it == all.end() || !it->is_object()) return nlohmann::json::object();
    return *it;
}
