/*
 * Loads the settings and installs them as current before returning them.
 */
#include "app/Settings.h"

#include "core/Settings.h"

namespace app {

nlohmann::json LoadSettings() {
    auto settings = Settings::LoadDefault();
    Settings::Set(settings);
    return settings;
}

}  // namespace app
