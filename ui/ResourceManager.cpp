/*
 * Adds a template check and creation on demand to the shared registry, with one name serving for
 * both pool and template.
 */
#include "ui/ResourceManager.h"

#include "core/BrynLog.h"
#include "engine/resources/Resources.h"

ResourceManager& ResourceManager::Get() {
    return FoundOrMade<ResourceManager>("ResourceManager");
}

void ResourceManager::InitPool(const std::string& poolName, int size, PoolInflationType type) {
    if (FindPool(poolName)) return;
    if (!engine::Resources::LoadViewTemplate(poolName)) {
        BrynLog::StaticLogError("", "[ResourceManager] Invalide prefab name for pooling :{0}", poolName);
        return;
    }
    MakePool(poolName, poolName, size, type, GetObject());
}

engine::Object* ResourceManager::GetObjectFromPool(const std::string& poolName, bool autoActive,
                                                   int autoCreate) {
    // The value doubles as the size: 3 asks for a pool of size 3, which starts with 4 objects. If
    // that fails, the call below logs the missing pool and returns null.
    if (autoCreate >= 1 && !FindPool(poolName)) InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
    return PoolRegistry::GetObjectFromPool(poolName, autoActive, autoCreate);
}
