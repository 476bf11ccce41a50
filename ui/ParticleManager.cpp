/*
 * Creates particle effects from named templates and arranges their removal. Both PlayParticle
 * overloads go through Make, which instantiates the template, applies the sorting order and, for a
 * non-looping effect, schedules destruction. Looping effects and those created without the destroy
 * flag stay until something else ends them.
 */
#include "ui/ParticleManager.h"

#include <vector>

#include "core/BrynLog.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/ViewTemplate.h"

engine::Object* ParticleManager::Make(const std::string& effName, engine::Object* parent, int sortingOrder,
                                      bool destroy, float margin) {
    std::string error;
    engine::Object* obj = engine::ViewTemplate::Instantiate(effName, parent, nullptr, &error);
    if (!obj) {
        BrynLog::StaticLogError("ParticleManager", "{0}: {1}", effName, error);
        return nullptr;
    }
    ChangeSortingOrder(obj, sortingOrder, false);
    // The first particle system found decides for the whole effect: its loop flag and duration set
    // the lifetime, even if other systems below it run longer.
    auto* ps = obj->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!ps) {
        BrynLog::StaticLog("ParticleManager", "{0} has no particle system; it stays until its owner ends it",
                           effName);
        return obj;
    }
    if (!ps->loop && destroy) {
        // A handle rather than the raw pointer, so the delayed step can find out whether the
        // object still exists.
        engine::Handle<engine::Object> handle(obj);
        // Held by the effect itself: destroyed with it, the delay goes too.
        obj->Delay(ps->duration + margin, [handle] {
            if (auto* o = handle.Get()) engine::World::Current().Destroy(o);
        });
    }
    return obj;
}

// Position and scale are relative to the parent. The margin is 1, so a two-second effect is
// destroyed after three seconds.
engine::Object* ParticleManager::PlayParticle(const std::string& effName, engine::Object* parent,
                                              engine::Vector3 position, float scale, int sortingOrder,
                                              bool destory) {
    engine::Object* obj = Make(effName, parent, sortingOrder, destory, 1);
    if (!obj) return nullptr;
    obj->Transform().SetLocalPosition(position);
    obj->Transform().localScale = {scale, scale, scale};
    return obj;
}

engine::RectTransform* ParticleManager::PlayParticle(const std::string& effName, bool autoDsetroy,
                                                     float destoryTime, int sortingOrder) {
    // destoryTime is added to the effect's duration and is not the total lifetime: 0.5 on a
    // two-second effect removes it after 2.5 seconds. The returned transform belongs to the effect
    // and must not be used after that.
    engine::Object* obj = Make(effName, nullptr, sortingOrder, autoDsetroy, destoryTime);
    return obj ? &obj->Transform() : nullptr;
}

void ParticleManager::ChangeSortingOrder(engine::Object* obj, int sortingOrder, bool showInMask) {
    if (!obj) return;
    std::vector<engine::ParticleSystem*> systems;
    obj->GetComponentsInChildren(systems, true);
    for (auto* ps : systems) {
        ps->sortingOrder = sortingOrder;
        // The flag is only ever switched on; passing false keeps whatever each system already had.
        if (showInMask) ps->showInsideMaskOnly = true;
    }
}
