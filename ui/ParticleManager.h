// ui/ParticleManager.h: plays effect templates over the UI at a sorting order, and destroys the ones that do
// not loop once they have played out.
#pragma once
#include <string>

#include "core/BrynSingleton.h"
#include "engine/core/Object.h"

class ParticleManager : public BrynSingleton<ParticleManager> {
public:
    // Nothing to prepare: effects are made when played. Kept for the start-up order.
    void Init() {}

    // The effect under `parent` at `position` and uniform `scale`; with `destory`, a non-looping effect is
    // destroyed its duration + 1 s later. Null when the template cannot be made. An effect without a
    // particle system is kept, with a log line.
    engine::Object* PlayParticle(const std::string& effName, engine::Object* parent, engine::Vector3 position,
                                 float scale, int sortingOrder, bool destory);
    // The effect at the world's root; with `autoDsetroy`, destroyed duration + `destoryTime` later.
    engine::RectTransform* PlayParticle(const std::string& effName, bool autoDsetroy, float destoryTime,
                                        int sortingOrder);
    // Every particle system in `obj` and below draws at `sortingOrder`; with `showInMask`, only inside masks.
    static void ChangeSortingOrder(engine::Object* obj, int sortingOrder, bool showInMask);

private:
    friend class BrynSingleton<ParticleManager>;
    ParticleManager() = default;
    engine::Object* Make(const std::string& effName, engine::Object* parent, int sortingOrder, bool destroy,
                         float margin);
};
