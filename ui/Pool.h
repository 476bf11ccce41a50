// ui/Pool.h: named pools of view objects. A pool keeps its waiting objects as inactive children of its own
// root object and grows before it runs dry, so a request never waits for the object it hands out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

enum class PoolInflationType : std::int32_t { INCREMENT = 0, DOUBLE = 1 };

// Marks a pooled object with its pool's name.
class PoolObject : public engine::Component {
public:
    std::string poolName;
    bool isPooled = false;  // waiting in its pool
};

class Pool {
public:
    // The template is a view template by name; with none the pool is empty. A pool of size n starts with
    // n + 1 objects (n >= 1) under a new object named poolName + "Pool" below `rootPoolObj`.
    Pool(std::string poolName, std::string poolObjectPrefab, engine::Object* rootPoolObj, int initialCount,
         PoolInflationType type);

    // Grows first when fewer than 2 wait; null when nothing can be handed out.
    engine::Object* NextAvailableObject(bool autoActive);
    // Takes back an object of this pool (once, however often it is returned); another pool's object is
    // refused with an error line.
    void ReturnObjectToPool(PoolObject* po);

    const std::string& PoolName() const { return _poolName; }
    std::size_t WaitingCount() const { return _availableObjStack.size(); }
    std::int32_t ObjectsInUse() const { return _objectsInUse; }
    engine::Object* RootObj() const { return _rootObj.Get(); }

private:
    void AddObjectToPool(PoolObject* po);
    void PopulatePool(int count);
    PoolObject* Make() const;

    std::vector<engine::Handle<PoolObject>> _availableObjStack;
    engine::Handle<engine::Object> _rootObj;
    std::string _prefab;
    PoolInflationType _inflationType = PoolInflationType::INCREMENT;
    std::string _poolName;
    std::int32_t _objectsInUse = 0;
};
