// app/Settings.h: data/settings.json, overridden by the user's file in the config folder and by
// QUILBEX__<Section>__<Name> environment variables (core/Settings.h).
#pragma once
#include <nlohmann/json.hpp>

namespace app {

// The merged settings, also made the ones Settings::Current() answers.
nlohmann::json LoadSettings();

}  // namespace app
