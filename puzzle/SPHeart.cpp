/*
 * Plays a heart's break clip and can undo it by putting its parts back as first recorded. Ready
 * finds or adds the animation and records each part's pose; Break and Restore both call it first,
 * so the recording is made before this class plays a clip. The two then share the Breaked flag and
 * the recorded poses.
 */
#include "puzzle/SPHeart.h"

#include <nlohmann/json.hpp>

#include "engine/resources/ViewTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace {
constexpr const char* HeartData = "heart";
constexpr const char* BreakClip = "HeartBroken";

// Restore writes back in the same order, Graphic before CanvasGroup, so the value returns to the
// component it came from.
float AlphaOf(engine::Object* o) {
    if (auto* g = o->GetComponent<engine::Graphic>()) return g->GetAlpha();
    if (auto* cg = o->GetComponent<engine::CanvasGroup>()) return cg->GetAlpha();
    return 1;
}
}  // namespace

void SPHeart::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("SPHeart")) engine::ComponentRegistry::Register<SPHeart>("SPHeart");
}

void SPHeart::Awake() {
    Ready();
}

// Also on first use: a heart under an inactive holder has not woken yet.
void SPHeart::Ready() {
    // The pointer doubles as the done mark: recording again after a break would take the broken
    // pose for the rest pose.
    if (_heartSP) return;
    _heartSP = GetObject()->GetComponent<engine::SkeletalAnimation>();
    if (!_heartSP) _heartSP = GetObject()->AddComponent<engine::SkeletalAnimation>();
    if (!_heartSP->Data()) _heartSP->LoadData(HeartData);
    _rest.clear();
    if (!_heartSP->Data()) return;
    for (const std::string& path : _heartSP->Data()->Parts())
        if (engine::Object* part = GetObject()->Find(path)) {
            auto& rt = part->Transform();
            _rest.push_back({engine::Handle<engine::Object>(part), rt.anchoredPosition, rt.localScale,
                             rt.localRotationZ, AlphaOf(part)});
        }
}

void SPHeart::Break() {
    Ready();
    // SetBroken(true) sets the same flag, so a heart marked that way plays nothing here.
    if (Breaked) return;
    Breaked = true;
    _heartSP->Play(BreakClip, false, 0);
}

void SPHeart::Restore() {
    Ready();
    // Stopped first, or a running clip could write over the poses put back below.
    _heartSP->Stop(0);
    Breaked = false;
    for (auto& pose : _rest) {
        engine::Object* part = pose.part.Get();
        if (!part) continue;
        auto& rt = part->Transform();
        rt.anchoredPosition = pose.position;
        rt.localScale = pose.scale;
        rt.localRotationZ = pose.rotation;
        if (auto* g = part->GetComponent<engine::Graphic>())
            g->SetAlpha(pose.alpha);
        else if (auto* cg = part->GetComponent<engine::CanvasGroup>())
            cg->SetAlpha(pose.alpha);
    }
}

void SPHeart::Inspect(nlohmann::json& out) const {
    out["broken"] = Breaked;
}
