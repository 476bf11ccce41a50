/*
 * Lends objects through ObjectPoolManager and keeps a list of handles for each pool name. A loan
 * adds a handle, a single return searches the lists and removes it, and a full return empties
 * them. Init has to come before the first request, because requests pass 0 for auto-creation.
 */
#include "ui/PoolManager.h"

#include <algorithm>

#include "ui/ObjectPoolManager.h"

void PoolManager::Init() {
    auto& registry = ObjectPoolManager::Get();
    registry.InitPool("gocoin", ObjectPoolName::GO_COIN_POOL, 10, PoolInflationType::INCREMENT);
    registry.InitPool("comstagerewardenter", ObjectPoolName::COM_STAGE_REWARD_ENTER_POOL, 1,
                      PoolInflationType::INCREMENT);
}

engine::Object* PoolManager::GetObjectFromPool(const std::string& poolName, bool autoActive) {
    engine::Object* obj = ObjectPoolManager::Get().GetObjectFromPool(poolName, autoActive, 0);
    // A null entry could only be returned as nothing later; keeping it would make every later walk skip it.
    if (obj) _dicGameObject[poolName].emplace_back(obj);
    return obj;
}

// An object that is in none of the lists is left alone, so a second return of the same loan does
// nothing.
void PoolManager::ReturnObjectToPool(engine::Object* obj) {
    if (!obj) return;
    for (auto& [name, list] : _dicGameObject) {
        auto it = std::find_if(list.begin(), list.end(), [obj](const auto& h) { return h.Get() == obj; });
        if (it == list.end()) continue;
        list.erase(it);
        ObjectPoolManager::Get().ReturnObjectToPool(obj);
        return;
    }
}

void PoolManager::ReturnAllObjectToPool() {
    for (auto& [name, list] : _dicGameObject) {
        // An object destroyed while on loan reads as null here; it is skipped, and its handle goes
        // with the clear.
        for (auto& h : list)
            if (auto* obj = h.Get()) ObjectPoolManager::Get().ReturnObjectToPool(obj);
        list.clear();
    }
}

// Counts handles, so a loan whose object has since been destroyed is still included.
std::size_t PoolManager::HandedOut(const std::string& poolName) const {
    auto it = _dicGameObject.find(poolName);
    return it == _dicGameObject.end() ? 0 : it->second.size();
}
