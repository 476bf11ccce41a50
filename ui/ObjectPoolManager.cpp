#include "ui/ObjectPoolManager.h"

#include "core/BrynLog.h"
#include "engine/core/World.h"

ObjectPoolManager& ObjectPoolManager::Get() {
    if (auto* found = Instance()) return *found;
    engine::Object* obj = engine::World::Current().CreateObject("ObjectPoolManager");
    engine::World::Current().DontDestroyOnLoad(obj);
    // Waking registers it as the instance.
    return *obj->AddComponent<ObjectPoolManager>();
}

void ObjectPoolManager::InitPool(const std::string& poolObjectPrefab, const std::string& poolName, int size,
                                 PoolInflationType type) {
    if (_poolDict.count(poolName)) return;
    _poolDict[poolName] = std::make_unique<Pool>(poolName, poolObjectPrefab, GetObject(), size, type);
}

Pool* ObjectPoolManager::FindPool(const std::string& poolName) {
    auto it = _poolDict.find(poolName);
    return it == _poolDict.end() ? nullptr : it->second.get();
}

engine::Object* ObjectPoolManager::GetObjectFromPool(const std::string& poolName, bool autoActive,
                                                     int autoCreate) {
    if (Pool* pool = FindPool(poolName)) return pool->NextAvailableObject(autoActive);
    if (autoCreate > 0) BrynLog::StaticLog("", "[ResourceManager]:{0} pool is not init", poolName);
    return nullptr;
}

void ObjectPoolManager::ReturnObjectToPool(engine::Object* go) {
    auto* po = go ? go->GetComponent<PoolObject>() : nullptr;
    if (!po) return;
    if (Pool* pool = FindPool(po->poolName)) pool->ReturnObjectToPool(po);
}

void ObjectPoolManager::ReturnTransformToPool(engine::RectTransform* t) {
    if (t) ReturnObjectToPool(t->GetObject());
}
