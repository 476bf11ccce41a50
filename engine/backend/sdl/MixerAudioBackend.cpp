/*
 * Plays sound effects and one piece of music on the audio device through SDL2_mixer. Open() has to
 * succeed first, because the other methods use the device it opened, and the destructor closes
 * that device. An effect is looked up by path and loaded on first use, while new music replaces
 * the old.
 */
#include "engine/backend/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
// 0.5 becomes 64 of the mixer's 128 steps; values outside 0 to 1 are clamped first.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Logger::Warn(std::string("no audio device; playing silent: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Logger::Warn(std::string("no audio device; playing silent: ") + Mix_GetError());
        // The subsystem has already started here, so it is shut down again before giving up.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_shared<MixerAudioBackend>();
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks and the music it reads from are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _effects) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::PlayEffect(const std::string& path, float volume) {
    auto it = _effects.find(path);
    if (it == _effects.end()) {
        // The stream is closed here rather than by the mixer, which leaks it when the file is not a sound.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
        if (file) SDL_RWclose(file);
        if (!chunk) {
            Logger::Error("Audio: cannot load " + path + ": " + Mix_GetError());
            return;
        }
        it = _effects.emplace(path, chunk).first;
    }
    // The volume belongs to the chunk, so a copy of this effect that is still playing changes with
    // it.
    Mix_VolumeChunk(it->second, MixVolume(volume));
    // Every channel busy: the effect is skipped rather than cutting another off.
    Mix_PlayChannel(-1, it->second, 0);
}

void MixerAudioBackend::PlayMusic(const std::string& path, bool loop, float volume) {
    // The old music is stopped and freed first, so a failed load leaves silence.
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        Logger::Error("Audio: cannot load music " + path + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0)
        Logger::Error(std::string("Audio: cannot play music: ") + Mix_GetError());
}

void MixerAudioBackend::SetMusicVolume(float volume) {
    Mix_VolumeMusic(MixVolume(volume));
}
void MixerAudioBackend::PauseMusic() {
    Mix_PauseMusic();
}
void MixerAudioBackend::ResumeMusic() {
    Mix_ResumeMusic();
}
void MixerAudioBackend::StopMusic() {
    Mix_HaltMusic();
}
bool MixerAudioBackend::MusicPlaying() const {
    // The mixer counts paused music as playing, so the pause is checked too.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}
bool MixerAudioBackend::MusicPaused() const {
    return Mix_PausedMusic() != 0;
}

}  // namespace engine::sdl
