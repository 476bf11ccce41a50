// ui/ObjectPoolManager.h: the registry of named pools, a component on its own object that the pools' roots
// hang under.
#pragma once
#include <string>

#include "core/BrynMonoSingleton.h"
#include "ui/PoolRegistry.h"

class ObjectPoolManager : public BrynMonoSingleton<ObjectPoolManager>, public PoolRegistry {
public:
    // The registry in the scene, else made on an object "ObjectPoolManager" kept across scene loads.
    static ObjectPoolManager& Get();

    // Makes the pool unless one of that name exists.
    void InitPool(const std::string& poolObjectPrefab, const std::string& poolName, int size,
                  PoolInflationType type) {
        MakePool(poolObjectPrefab, poolName, size, type, GetObject());
    }
};
