/*
 * Builds objects from a view template and lends them out, the last one returned going out first.
 * Each object carries a PoolObject whose name and isPooled flag follow it around: AddObjectToPool
 * sets the flag and parks the object, NextAvailableObject clears it, and ReturnObjectToPool checks
 * both before parking it again. The stack holds handles, so an object destroyed while it waits can
 * be noticed.
 */
#include "ui/Pool.h"

#include <algorithm>

#include "core/BrynLog.h"
#include "engine/core/World.h"
#include "engine/resources/ViewTemplate.h"

Pool::Pool(std::string poolName, std::string poolObjectPrefab, engine::Object* rootPoolObj, int initialCount,
           PoolInflationType type) {
    // Leaving here keeps _prefab empty, which later stops NextAvailableObject from trying to grow.
    if (poolObjectPrefab.empty()) return;
    _poolName = std::move(poolName);
    _inflationType = type;
    _prefab = std::move(poolObjectPrefab);
    engine::Object* root = engine::World::Current().CreateObject(_poolName + "Pool");
    if (rootPoolObj) root->SetParent(rootPoolObj, false);
    _rootObj.Reset(root);
    if (PoolObject* first = Make()) AddObjectToPool(first);
    // A count of 0 or less still makes one object here, so with the one above the pool starts with
    // two.
    PopulatePool(std::max(initialCount, 1));
}

PoolObject* Pool::Make() const {
    std::string error;
    engine::Object* obj = engine::ViewTemplate::Instantiate(_prefab, _rootObj.Get(), nullptr, &error);
    if (!obj) {
        BrynLog::StaticLogError("Pool", "{0}: {1}", _poolName, error);
        return nullptr;
    }
    auto* po = obj->GetComponent<PoolObject>();
    if (!po) po = obj->AddComponent<PoolObject>();
    po->poolName = _poolName;
    return po;
}

void Pool::AddObjectToPool(PoolObject* po) {
    engine::Object* obj = po->GetObject();
    obj->SetActive(false);
    obj->SetName(_poolName);
    _availableObjStack.emplace_back(po);
    po->isPooled = true;
    if (auto* root = _rootObj.Get()) obj->SetParent(root, false);
}

void Pool::PopulatePool(int count) {
    for (int i = 0; i < count; ++i)
        if (PoolObject* po = Make()) AddObjectToPool(po);
}

engine::Object* Pool::NextAvailableObject(bool autoActive) {
    // Objects destroyed while they waited are dropped, not handed out.
    std::erase_if(_availableObjStack, [](const engine::Handle<PoolObject>& h) { return !h; });
    // Growing while one object is still left means that, if the template can be made, another
    // stays behind after the pop below.
    if (_availableObjStack.size() < 2 && !_prefab.empty()) {
        if (_inflationType == PoolInflationType::INCREMENT) {
            PopulatePool(1);
        } else if (_inflationType == PoolInflationType::DOUBLE) {
            // Doubles the total of lent and waiting objects: with 5 lent and 1 waiting, 6 are made
            // and 7 wait.
            int grow = _objectsInUse + static_cast<int>(_availableObjStack.size());
            if (grow >= 1) PopulatePool(grow);
        }
    }
    if (_availableObjStack.empty()) return nullptr;
    PoolObject* po = _availableObjStack.back().Get();
    _availableObjStack.pop_back();
    ++_objectsInUse;
    po->isPooled = false;
    if (autoActive) po->GetObject()->SetActive(true);
    return po->GetObject();
}

void Pool::ReturnObjectToPool(PoolObject* po) {
    if (!po) return;
    if (po->poolName == _poolName) {
        --_objectsInUse;
        if (!po->isPooled) AddObjectToPool(po);
    } else {
        BrynLog::StaticLogError("", "Trying to add object to incorrect pool {0} {1}", po->poolName,
                                _poolName);
    }
}
