/*
 * Owns the pools by name and forwards requests to them. Lending finds the pool by the name asked
 * for, returning by the name stored in the object's PoolObject, so a caller need not know where an
 * object came from.
 */
#include "ui/PoolRegistry.h"

#include "core/BrynLog.h"

void PoolRegistry::MakePool(const std::string& poolObjectPrefab, const std::string& poolName, int size,
                            PoolInflationType type, engine::Object* root) {
    // The first pool of a name stays as it is, with its size, type and loans; replacing it would
    // destroy the Pool that lent objects must return to.
    if (_poolDict.count(poolName)) return;
    _poolDict[poolName] = std::make_unique<Pool>(poolName, poolObjectPrefab, root, size, type);
}

Pool* PoolRegistry::FindPool(const std::string& poolName) {
    auto it = _poolDict.find(poolName);
    return it == _poolDict.end() ? nullptr : it->second.get();
}

engine::Object* PoolRegistry::GetObjectFromPool(const std::string& poolName, bool autoActive,
                                                int autoCreate) {
    if (Pool* pool = FindPool(poolName)) return pool->NextAvailableObject(autoActive);
    if (autoCreate > 0) BrynLog::StaticLog("", "[ResourceManager]:{0} pool is not init", poolName);
    return nullptr;
}

void PoolRegistry::ReturnObjectToPool(engine::Object* go) {
    auto* po = go ? go->GetComponent<PoolObject>() : nullptr;
    if (!po) return;
    if (Pool* pool = FindPool(po->poolName)) pool->ReturnObjectToPool(po);
}

void PoolRegistry::ReturnTransformToPool(engine::RectTransform* t) {
    if (t) ReturnObjectToPool(t->GetObject());
}
