// engine/core/Paths.h: where the game finds its shipped data and keeps the player's.
#pragma once
#include <string>

namespace engine {

class Paths {
public:
    // Shipped data (tables, layouts, sprites, pictures, sounds): $QUILBEX_DATA_ROOT, else the source tree's
    // data/.
    static std::string DataRoot();
    // Pictures and files shipped beside the data ("LocalLevelImg").
    static std::string StreamingAssetsPath();
    // The player's folder: --data-dir, else $XDG_DATA_HOME/quilbex, else ~/.local/share/quilbex. Created on
    // use.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The user's settings folder: $XDG_CONFIG_HOME/quilbex, else ~/.config/quilbex.
    static std::string ConfigPath();
};

}  // namespace engine
