// ui/PoolRegistry.h: pools by name, what the two pool registries (ObjectPoolManager, ResourceManager) share.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "ui/Pool.h"

class PoolRegistry {
public:
    // The next object of the named pool; null when there is no such pool (with `autoCreate` above 0 that is
    // also written to the log).
    engine::Object* GetObjectFromPool(const std::string& poolName, bool autoActive, int autoCreate);
    // Back to the pool named by its PoolObject; an object without one, or of no known pool, is ignored.
    void ReturnObjectToPool(engine::Object* go);
    void ReturnTransformToPool(engine::RectTransform* t);
    Pool* FindPool(const std::string& poolName);

protected:
    // The registry T in the scene, else made on an object of that name kept across scene loads.
    template <class T>
    static T& FoundOrMade(const char* objectName) {
        if (T* found = T::Instance()) return *found;
        engine::Object* obj = engine::World::Current().CreateObject(objectName);
        engine::World::Current().DontDestroyOnLoad(obj);
        // Waking registers it as the instance.
        return *obj->AddComponent<T>();
    }
    // Makes the pool under `root` unless one of that name exists.
    void MakePool(const std::string& poolObjectPrefab, const std::string& poolName, int size,
                  PoolInflationType type, engine::Object* root);

private:
    std::map<std::string, std::unique_ptr<Pool>> _poolDict;
};
