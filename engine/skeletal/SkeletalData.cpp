/*
 * Turns JSON text into clips and samples their keys at a given time. Load builds a path under the
 * data root, reads the whole file and hands the text to Parse, which checks everything while
 * building, so a caller gets either complete data or a null pointer with a reason. Sample and the
 * players rely on what Parse enforces: keys in time order, parts that are declared, and a clip
 * length that covers its last key.
 */
#include "engine/skeletal/SkeletalData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Paths.h"

namespace engine {

namespace {
// Also gives the count of values a key of this property carries; both outputs are left untouched
// when the name is unknown.
bool PropertyOf(const std::string& s, SkeletalProperty& p, int& width) {
    if (s == "position")
        p = SkeletalProperty::Position, width = 2;
    else if (s == "scale")
        p = SkeletalProperty::Scale, width = 2;
    else if (s == "rotation")
        p = SkeletalProperty::Rotation, width = 1;
    else if (s == "alpha")
        p = SkeletalProperty::Alpha, width = 1;
    else
        return false;
    return true;
}
}  // namespace

SkeletalKey SkeletalTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key later than the time. The two returns above guarantee that it exists and
    // has a predecessor. Between keys that share a time the value jumps: at exactly that time the
    // last of them is the left neighbour.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const SkeletalKey& k) { return t < k.time; });
    const SkeletalKey& b = *it;
    const SkeletalKey& a = *(it - 1);
    float f = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1;
    SkeletalKey out;
    out.time = time;
    // With keys 0 at time 0 and 40 at time 0.8, time 0.2 gives f = 0.25 and the value 10. Rotation
    // is blended as a plain number too, so 350 to 10 turns back through 180 and not the short way.
    for (int i = 0; i < 2; ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

std::shared_ptr<SkeletalData> SkeletalData::Parse(const std::string& text, std::string& error) {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return std::shared_ptr<SkeletalData>();
    };
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into an ordinary error.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto data = std::make_shared<SkeletalData>();
    if (!j.contains("parts") || !j["parts"].is_array()) return fail("\"parts\" must be a list of names");
    for (auto& p : j["parts"]) {
        if (!p.is_string()) return fail("\"parts\" must be a list of names");
        data->_parts.push_back(p.get<std::string>());
    }
    if (!j.contains("clips") || !j["clips"].is_object()) return fail("\"clips\" must be an object of clips");
    for (auto& [name, c] : j["clips"].items()) {
        std::string where = "clip \"" + name + "\": ";
        if (!c.is_object() || !c.contains("tracks") || !c["tracks"].is_array())
            return fail(where + "needs \"tracks\"");
        SkeletalClip clip;
        clip.name = name;
        float lastKey = 0;
        for (auto& t : c["tracks"]) {
            SkeletalTrack track;
            int width = 0;
            if (!t.is_object() || !t.contains("part") || !t["part"].is_string())
                return fail(where + "a track needs a part");
            track.part = t["part"].get<std::string>();
            // A player binds only the listed parts, so a track naming another one could never find
            // its object.
            if (std::find(data->_parts.begin(), data->_parts.end(), track.part) == data->_parts.end())
                return fail(where + "unknown part \"" + track.part + "\"");
            if (!t.contains("property") || !t["property"].is_string() ||
                !PropertyOf(t["property"].get<std::string>(), track.property, width))
                return fail(where + "property must be position, scale, rotation or alpha");
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                return fail(where + "a track needs keys");
            for (auto& k : t["keys"]) {
                if (!k.is_array() || static_cast<int>(k.size()) != width + 1)
                    return fail(where + "a " + t["property"].get<std::string>() + " key is [time" +
                                (width == 2 ? ", x, y]" : ", value]"));
                SkeletalKey key;
                for (int i = 0; i <= width; ++i)
                    if (!k[i].is_number()) return fail(where + "key entries must be numbers");
                key.time = k[0].get<float>();
                for (int i = 0; i < width; ++i) key.value[i] = k[i + 1].get<float>();
                // Equal times are accepted, which allows a sudden step; only going backwards is
                // refused, as Sample searches by time.
                if (key.time < 0 || (!track.keys.empty() && key.time < track.keys.back().time))
                    return fail(where + "key times must be non-negative and in order");
                track.keys.push_back(key);
            }
            lastKey = std::max(lastKey, track.keys.back().time);
            clip.tracks.push_back(std::move(track));
        }
        if (c.contains("length")) {
            // Both sides are compared as float, so a length of 0.8 matches a last key at 0.8; the
            // unrounded double would be slightly less than the rounded key and be refused.
            if (!c["length"].is_number() || c["length"].get<float>() < lastKey)
                return fail(where + "length must be a number at least as long as its last key");
            clip.length = c["length"].get<float>();
        } else {
            clip.length = lastKey;
        }
        data->_clips.emplace(name, std::move(clip));
    }
    return data;
}

std::shared_ptr<SkeletalData> SkeletalData::Load(const std::string& name, std::string& error) {
    // Subfolders are allowed in a name, but ".." is refused anywhere in it. A leading slash is
    // refused because joining an absolute path would replace the data root.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        error = "bad asset name \"" + name + "\"";
        return nullptr;
    }
    std::filesystem::path path = std::filesystem::path(Paths::DataRoot()) / "skeletal" / (name + ".json");
    std::ifstream in(path);
    if (!in) {
        error = "no file " + path.string();
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto data = Parse(ss.str(), error);
    if (!data) error = path.string() + ": " + error;
    return data;
}

// The pointer refers to an entry of the map and lives as long as this object does, so whoever
// keeps it must also keep the data.
const SkeletalClip* SkeletalData::FindClip(const std::string& name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

}  // namespace engine
