// core/DataFolder.h: the player's data folder checked and held before anything is read from it.
#pragma once
#include <string>

class DataFolder {
public:
    // Creates the persistent data folder and the game's folders in it and checks that each is a folder the
    // game can write. False, with a message naming the folder, when one cannot be used.
    static bool Prepare(std::string& error);
    // Takes the lock file "quilbex.lock" in the persistent data folder for the life of the process. False,
    // with a message, when another running instance holds it (or it cannot be taken).
    static bool Lock(std::string& error);
    static constexpr const char* LockFileName = "quilbex.lock";
};
