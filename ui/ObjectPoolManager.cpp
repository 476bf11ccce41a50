/*
 * Gives access to the pool registry, found or made on demand.
 */
#include "ui/ObjectPoolManager.h"

ObjectPoolManager& ObjectPoolManager::Get() {
    return FoundOrMade<ObjectPoolManager>("ObjectPoolManager");
}
