// core/SoundUtil.h: sound effects, music and vibration, each only while the player's switch for it is on.
#pragma once
#include <cstdint>
#include <string>

class SoundUtil {
public:
    static void PlaySound(const std::string& soundKey);
    static void PlayMusic(const std::string& soundKey);
    static void StopMisic();
    static void PauseMusic();
    static void ResumeMusic();
    // Music volume 1 while MusicOn, else 0.
    static void RefreshMusicStatus();
    // Always 50 ms: every caller asks for that.
    static void Vibrate(std::int32_t time);

    SoundUtil() = delete;
};
