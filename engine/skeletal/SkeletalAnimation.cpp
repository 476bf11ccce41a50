/*
 * Plays clips by writing sampled values into the transforms and alpha of child objects. SetData
 * must come before Play: it binds part names to objects, and Play looks its clip up in that data.
 * Play fills a track slot and poses the parts at time zero; Update then advances each running
 * slot, poses again through Apply and reports ends through onComplete. Slots are applied in
 * ascending order, so where two tracks drive the same property of a part, the higher one wins.
 */
#include "engine/skeletal/SkeletalAnimation.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// CurrentClip returns a reference, so its answer for a track out of range needs a string that
// outlives the call.
const std::string NoClip;
}

void SkeletalAnimation::SetData(std::shared_ptr<SkeletalData> data) {
    _data = std::move(data);
    _parts.clear();
    // Tracks hold raw pointers to clips owned by the previous data, which may be gone after the
    // assignment above.
    _tracks.clear();
    if (!_data) return;
    for (const std::string& part : _data->Parts()) {
        Object* o = GetObject() ? GetObject()->Find(part) : nullptr;
        if (!o)
            Logger::Error("SkeletalAnimation: " + (GetObject() ? GetObject()->Path() : std::string("?")) +
                          " has no part \"" + part + "\"");
        _parts.emplace_back(part, Handle<Object>(o));
    }
}

bool SkeletalAnimation::LoadData(const std::string& name) {
    std::string error;
    auto data = SkeletalData::Load(name, error);
    if (!data) {
        Logger::Error("SkeletalAnimation: " + error);
        return false;
    }
    SetData(std::move(data));
    return true;
}

Object* SkeletalAnimation::Part(const std::string& name) const {
    for (auto& [n, h] : _parts)
        if (n == name) return h.Get();
    return nullptr;
}

bool SkeletalAnimation::Play(const std::string& clip, bool loop, int track) {
    const SkeletalClip* c = _data ? _data->FindClip(clip) : nullptr;
    if (!c || track < 0) {
        Logger::Error("SkeletalAnimation: no clip \"" + clip + "\"");
        return false;
    }
    // Slots opened below the requested one stay idle: a first Play on track 2 also creates 0 and
    // 1, which have no clip and are skipped by Update.
    if (static_cast<std::size_t>(track) >= _tracks.size()) _tracks.resize(track + 1);
    _tracks[track] = Track{c, clip, 0, loop, false};
    Apply(_tracks[track]);
    return true;
}

// Empties the slot but keeps it, so other tracks keep their numbers; the parts stay in the pose
// last applied.
void SkeletalAnimation::Stop(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < _tracks.size()) _tracks[track] = Track{};
}

float SkeletalAnimation::ClipLength(const std::string& clip) const {
    const SkeletalClip* c = _data ? _data->FindClip(clip) : nullptr;
    return c ? c->length : -1;
}

bool SkeletalAnimation::IsComplete(int track) const {
    return track >= 0 && static_cast<std::size_t>(track) < _tracks.size() && _tracks[track].complete;
}

const std::string& SkeletalAnimation::CurrentClip(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return NoClip;
    return _tracks[track].name;
}

float SkeletalAnimation::TrackTime(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return 0;
    return _tracks[track].time;
}

void SkeletalAnimation::Update() {
    float dt = static_cast<float>(World::Current().Time().deltaTime) * timeScale;
    if (dt <= 0) return;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        Track& t = _tracks[i];
        if (!t.clip || t.complete) continue;
        t.time += dt;
        int ends = 0;
        float length = t.clip->length;
        // Handled apart so that the division and fmod below never see a zero length; a looped clip
        // of no length reports one end per update.
        if (length <= 0) {
            ends = 1;
            t.time = 0;
            if (!t.loop) t.complete = true;
        } else if (t.time >= length) {
            if (t.loop) {
                // One step can pass several ends: with length 0.8 and time 1.7, ends is 2 and the
                // time left is 0.1.
                ends = static_cast<int>(t.time / length);
                t.time = std::fmod(t.time, length);
            } else {
                ends = 1;
                t.time = length;
                t.complete = true;
            }
        }
        // The end pose is written before the callback runs, so it cannot overwrite the first pose
        // of a clip the callback starts.
        Apply(t);
        std::string name = t.name;  // the callback may play another clip on this track
        for (int e = 0; e < ends && onComplete; ++e) onComplete(static_cast<int>(i), name);
    }
}

void SkeletalAnimation::Apply(const Track& t) {
    for (const SkeletalTrack& track : t.clip->tracks) {
        Object* part = Part(track.part);
        if (!part) continue;
        SkeletalKey k = track.Sample(t.time);
        RectTransform& rt = part->Transform();
        switch (track.property) {
            case SkeletalProperty::Position:
                rt.anchoredPosition = {k.value[0], k.value[1]};
                break;
            case SkeletalProperty::Scale:
                rt.localScale = {k.value[0], k.value[1], rt.localScale.z};
                break;
            case SkeletalProperty::Rotation:
                rt.localRotationZ = k.value[0];
                break;
            case SkeletalProperty::Alpha:
                if (auto* g = part->GetComponent<Graphic>())
                    g->SetAlpha(k.value[0]);
                else if (auto* cg = part->GetComponent<CanvasGroup>())
                    cg->SetAlpha(k.value[0]);
                break;
        }
    }
}

void SkeletalAnimation::Inspect(nlohmann::json& out) const {
    if (!_tracks.empty()) out["clip"] = _tracks[0].name;
}

}  // namespace engine
