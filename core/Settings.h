// core/Settings.h: the game's settings: data/settings.json, the user's $XDG_CONFIG_HOME/quilbex/settings.json
// merged over it, then environment variables QUILBEX__<Section>__<Name>=<value> over both. An override must
// name a setting that exists and keep its type (a text stays a text, a number a number); anything else is
// logged and ignored. Values of settings are never logged.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

class Settings {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    static nlohmann::json Load(const std::string& shippedFile, const std::string& userFile,
                               const Environment& env);
    // The shipped file, the user's file and the process environment.
    static nlohmann::json LoadDefault();
    static Environment ProcessEnvironment();

    // The settings in use: LoadDefault() on first use unless Set was called.
    static const nlohmann::json& Current();
    static void Set(nlohmann::json settings);
    // One section of Current(), an empty object when absent.
    static nlohmann::json Section(const std::string& name);
};
