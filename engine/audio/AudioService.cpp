/*
 * Turns sound and music names into files under the data root and passes playback to the installed
 * backend. The service keeps its own music state, name and volume and updates them even with no
 * backend, so callers get the same answers in a silent run. Effects leave that state alone. Pause,
 * resume and stop return early when the state does not fit, so a repeated call does not reach the
 * backend.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {
// Names come from code and tables; anything that could leave the sounds folder is refused.
bool SafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string Existing(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined counts as missing.
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string{};
}
}  // namespace

AudioService& AudioService::Instance() {
    static AudioService service;
    return service;
}

void AudioService::SetBackend(std::shared_ptr<AudioBackend> backend) {
    _backend = std::move(backend);
    // The new device has been told nothing yet, so the recorded state goes back to stopped at full
    // volume.
    _state = MusicState::Stopped;
    _music.clear();
    _musicVolume = 1;
}

std::string AudioService::EffectPath(std::string_view name) {
    if (!SafeName(name)) return {};
    return Existing(std::filesystem::path(Paths::DataRoot()) / "sounds" / (std::string(name) + ".wav"));
}

std::string AudioService::MusicPath(std::string_view name) {
    if (!SafeName(name)) return {};
    std::filesystem::path root(Paths::DataRoot());
    // The .ogg wins when both files exist.
    for (const char* ext : {".ogg", ".wav"})
        if (auto p = Existing(root / "music" / (std::string(name) + ext)); !p.empty()) return p;
    return EffectPath(name);
}

bool AudioService::PlayEffect(std::string_view name, float volume) {
    std::string path = EffectPath(name);
    if (path.empty()) {
        Logger::Error("Audio: no sound named \"" + std::string(name) + "\"");
        return false;
    }
    if (_backend) _backend->PlayEffect(path, std::clamp(volume, 0.f, 1.f));
    return true;
}

bool AudioService::PlayMusic(std::string_view name, bool loop) {
    // Paused music of the same name does not match, so it is handed to the backend afresh; a
    // different loop value for music already playing is ignored.
    if (_state == MusicState::Playing && _music == name) return true;
    std::string path = MusicPath(name);
    if (path.empty()) {
        Logger::Error("Audio: no music named \"" + std::string(name) + "\"");
        return false;
    }
    _music = name;
    _state = MusicState::Playing;
    if (_backend) _backend->PlayMusic(path, loop, _musicVolume);
    return true;
}

void AudioService::PauseMusic() {
    if (_state != MusicState::Playing) return;
    _state = MusicState::Paused;
    if (_backend) _backend->PauseMusic();
}

void AudioService::ResumeMusic() {
    if (_state != MusicState::Paused) return;
    _state = MusicState::Playing;
    if (_backend) _backend->ResumeMusic();
}

void AudioService::StopMusic() {
    if (_state == MusicState::Stopped) return;
    _state = MusicState::Stopped;
    _music.clear();
    if (_backend) _backend->StopMusic();
}

void AudioService::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.f, 1.f);
    if (_backend) _backend->SetMusicVolume(_musicVolume);
}

}  // namespace engine
