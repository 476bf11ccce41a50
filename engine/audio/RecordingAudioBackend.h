// engine/audio/RecordingAudioBackend.h: an audio backend that plays nothing and remembers every call, for
// tests.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;    // "effect", "music", "volume", "pause", "resume", "stop"
        std::string path;  // for "effect" and "music"
        float volume = 0;
        bool loop = false;
        bool operator==(const Call&) const = default;
    };

    void PlayEffect(const std::string& path, float volume) override {
        calls.push_back({"effect", path, volume, false});
    }
    void PlayMusic(const std::string& path, bool loop, float volume) override {
        calls.push_back({"music", path, volume, loop});
    }
    void SetMusicVolume(float volume) override { calls.push_back({"volume", {}, volume, false}); }
    void PauseMusic() override { calls.push_back({"pause", {}, 0, false}); }
    void ResumeMusic() override { calls.push_back({"resume", {}, 0, false}); }
    void StopMusic() override { calls.push_back({"stop", {}, 0, false}); }

    std::vector<Call> calls;
};

}  // namespace engine
