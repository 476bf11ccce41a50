// ui/ObjectPoolManager.h: the registry of named pools, a component on its own object that the pools' roots
// hang under.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/BrynMonoSingleton.h"
#include "ui/Pool.h"

class ObjectPoolManager : public BrynMonoSingleton<ObjectPoolManager> {
public:
    // The registry in the scene, else made on an object "ObjectPoolManager" kept across scene loads.
    static ObjectPoolManager& Get();

    // Makes the pool unless one of that name exists.
    void InitPool(const std::string& poolObjectPrefab, const std::string& poolName, int size,
                  PoolInflationType type);
    // The next object of the named pool; null when there is no such pool (with `autoCreate` above 0 that is
    // also written to the log).
    engine::Object* GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate);
    // Back to the pool named by its PoolObject; an object without one, or of no known pool, is ignored.
    void ReturnObjectToPool(engine::Object* go);
    void ReturnTransformToPool(engine::RectTransform* t);
    Pool* FindPool(const std::string& poolName);

private:
    std::map<std::string, std::unique_ptr<Pool>> _poolDict;
};
