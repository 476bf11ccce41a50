// engine/skeletal/SkeletalAnimation.h: plays clips of skeletal data on the parts (child objects) of its
// object.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/skeletal/SkeletalData.h"

namespace engine {

class SkeletalAnimation : public Component {
public:
    // Binds each part to the child at its path; a missing child is logged and its tracks are skipped.
    void SetData(std::shared_ptr<SkeletalData> data);
    // data/skeletal/<name>.json; false (logged) when it cannot be read.
    bool LoadData(const std::string& name);
    const std::shared_ptr<SkeletalData>& Data() const { return _data; }

    // Multiplies the clock's scaled time; 0 freezes every track.
    float timeScale = 1;

    // Plays `clip` on `track` from its start, replacing what the track played; false when there is no such
    // clip.
    bool Play(const std::string& clip, bool loop, int track = 0);
    void Stop(int track = 0);
    // Seconds of one play of the clip; -1 when there is no such clip.
    float ClipLength(const std::string& clip) const;
    // A clip played once has reached its end (a looped clip never completes).
    bool IsComplete(int track = 0) const;
    const std::string& CurrentClip(int track = 0) const;
    float TrackTime(int track = 0) const;

    // Runs when a clip played once ends, and at the end of every loop of a looped clip.
    std::function<void(int track, const std::string& clip)> onComplete;

    void Inspect(nlohmann::json& out) const override;

protected:
    void Update() override;

private:
    struct Track {
        const SkeletalClip* clip = nullptr;
        std::string name;
        float time = 0;
        bool loop = false;
        bool complete = false;
    };
    void Apply(const Track& track);
    Object* Part(const std::string& name) const;

    std::shared_ptr<SkeletalData> _data;
    std::vector<std::pair<std::string, Handle<Object>>> _parts;
    std::vector<Track> _tracks;
};

}  // namespace engine
