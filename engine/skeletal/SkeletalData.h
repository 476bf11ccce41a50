// engine/skeletal/SkeletalData.h: keyframed clips of named parts (position, scale, rotation, alpha), read
// from JSON.
//
//   {"parts": ["Lid", "Body"],
//    "clips": {"Open": {"length": 0.8, "tracks": [
//        {"part": "Lid", "property": "position", "keys": [[0, 0, 0], [0.8, 0, 40]]},
//        {"part": "Lid", "property": "alpha", "keys": [[0, 1], [0.8, 0]]}]}}}
//
// A key is [time, value...]: two values for position and scale, one for rotation (degrees) and alpha.
// A part is the path of a child object under the animated object.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

enum class SkeletalProperty { Position, Scale, Rotation, Alpha };

struct SkeletalKey {
    float time = 0;
    float value[2] = {0, 0};
};

struct SkeletalTrack {
    std::string part;
    SkeletalProperty property = SkeletalProperty::Position;
    std::vector<SkeletalKey> keys;  // by time
    // Linear between keys; held before the first and after the last.
    SkeletalKey Sample(float time) const;
};

struct SkeletalClip {
    std::string name;
    float length = 0;
    std::vector<SkeletalTrack> tracks;
};

class SkeletalData {
public:
    // nullptr with `error` set when the text is not a valid description.
    static std::shared_ptr<SkeletalData> Parse(const std::string& text, std::string& error);
    // data/skeletal/<name>.json.
    static std::shared_ptr<SkeletalData> Load(const std::string& name, std::string& error);

    const std::vector<std::string>& Parts() const { return _parts; }
    const SkeletalClip* FindClip(const std::string& name) const;
    const std::map<std::string, SkeletalClip>& Clips() const { return _clips; }

private:
    std::vector<std::string> _parts;
    std::map<std::string, SkeletalClip> _clips;
};

}  // namespace engine
