// engine/audio/AudioService.h: plays sound effects and music by name through the installed backend.
//
// Effects are data/sounds/<name>.wav; music is data/music/<name>.ogg or .wav, else a sound of that name.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioService {
public:
    enum class MusicState { Stopped, Playing, Paused };

    static AudioService& Instance();

    // Installs the device; nullptr makes the service silent. Music state starts over.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend* Backend() const { return _backend.get(); }

    // False (and a logged error) for a name that is not a plain file name or has no file.
    bool PlayEffect(std::string_view name, float volume = 1);
    // Music loops unless told otherwise; asking for the music that already plays changes nothing.
    bool PlayMusic(std::string_view name, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    // 0 silences the music without stopping it.
    void SetMusicVolume(float volume);
    float MusicVolume() const { return _musicVolume; }
    MusicState GetMusicState() const { return _state; }
    const std::string& CurrentMusic() const { return _music; }

    // The file for a name, or empty when the name is unsafe or nothing is there.
    static std::string EffectPath(std::string_view name);
    static std::string MusicPath(std::string_view name);

private:
    std::shared_ptr<AudioBackend> _backend;
    MusicState _state = MusicState::Stopped;
    std::string _music;
    float _musicVolume = 1;
};

}  // namespace engine
