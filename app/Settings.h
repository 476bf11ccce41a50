// app/Settings.h: data/settings.json, overridden by the user's file in the config folder.
#pragma once
#include <nlohmann/json.hpp>

namespace app {

// The shipped settings with the user's file merged over them; a broken user file is logged and ignored.
nlohmann::json LoadSettings();

}  // namespace app
