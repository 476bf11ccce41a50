// engine/audio/AudioBackend.h: what a sound device does for the audio service; files are resolved paths.
#pragma once
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Fire and forget: the effect plays once, over whatever else plays.
    virtual void PlayEffect(const std::string& path, float volume) = 0;
    // Replaces the current music.
    virtual void PlayMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
};

}  // namespace engine
