// core/SoundUtil.h: sound effects, each only while the player's switch for it is on.
#pragma once
#include <string>

class SoundUtil {
public:
    static void PlaySound(const std::string& soundKey);

    SoundUtil() = delete;
};
