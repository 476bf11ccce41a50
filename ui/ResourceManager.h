// ui/ResourceManager.h: a second registry of named pools whose templates are loaded by the pool's name; a
// component on its own object "ResourceManager". Nothing in the game draws from it.
#pragma once
#include <string>

#include "core/BrynMonoSingleton.h"
#include "ui/PoolRegistry.h"

class ResourceManager : public BrynMonoSingleton<ResourceManager>, public PoolRegistry {
public:
    // The registry in the scene, else made on an object "ResourceManager" kept across scene loads.
    static ResourceManager& Get();

    // Makes the pool from the view template named `poolName` unless one of that name exists; a name with no
    // template is logged and makes nothing.
    void InitPool(const std::string& poolName, int size, PoolInflationType type);
    // With `autoCreate` at least 1 a missing pool is first made with that size, growing by one.
    engine::Object* GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate);
};
