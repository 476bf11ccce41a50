// ui/PoolManager.h: fills the named pools at start-up and hands their objects out, remembering what it
// handed out so that it can take everything back.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

struct ObjectPoolName {
    static constexpr const char* GO_COIN_POOL = "GO_COIN_POOL";
    static constexpr const char* COM_STAGE_REWARD_ENTER_POOL = "COM_STAGE_REWARD_ENTER_POOL";
};

class PoolManager : public BrynSingleton<PoolManager> {
public:
    // The flying-coin pool of size 10 and the stage-reward marker pool of size 1, both growing by one.
    void Init();
    // An object of the named pool, never made on demand. A request that finds nothing is not remembered.
    engine::Object* GetObjectFromPool(const std::string& poolName, bool autoActive);
    void ReturnObjectToPool(engine::Object* obj);
    void ReturnAllObjectToPool();
    std::size_t HandedOut(const std::string& poolName) const;

private:
    friend class BrynSingleton<PoolManager>;
    PoolManager() = default;
    std::map<std::string, std::vector<engine::Handle<engine::Object>>> _dicGameObject;
};
