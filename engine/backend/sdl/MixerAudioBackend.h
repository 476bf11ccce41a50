// engine/backend/sdl/MixerAudioBackend.h: the sound device through SDL2_mixer. Effects are loaded once per
// file and kept; music streams from its file.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; nullptr (with a log line) when there is none, so the game runs silent.
    static std::shared_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    void PlayEffect(const std::string& path, float volume) override;
    void PlayMusic(const std::string& path, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;

    bool MusicPlaying() const;
    bool MusicPaused() const;
    std::size_t LoadedEffects() const { return _effects.size(); }

    MixerAudioBackend() = default;

private:
    std::map<std::string, Mix_Chunk*> _effects;
    _Mix_Music* _music = nullptr;
};

}  // namespace engine::sdl
