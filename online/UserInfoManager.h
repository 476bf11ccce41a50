// online/UserInfoManager.h: the player's lifetime statistics, kept as one JSON record under the save key
// "UserInfoData". Only the refresh and the hint count are here so far.
#pragma once
#include <cstdint>

#include "core/BrynSingleton.h"

class UserInfoData {
public:
    std::int32_t max_lv = 0;
    std::int32_t max_sepcial_lv = 0;
    std::int32_t lt_lv_count = 0;
    std::int32_t currency_count = 0;
    std::int32_t lt_currency_use = 0;
    std::int32_t last_open_time = 0;
    std::int32_t continuous_login_days = 0;
    std::int32_t max_continuous_login_days = 0;
    std::int32_t lt_login_days = 0;
    std::int32_t normal_cpl = 0;
    std::int32_t hard_cpl = 0;
    std::int32_t expert_cpl = 0;
    std::int32_t frame_unlock = 0;
    std::int32_t background_unlock = 0;
    std::int32_t efx_unlock = 0;
    std::int32_t frame_ID = 0;
    std::int32_t background_ID = 0;
    std::int32_t efx_ID = 0;
    std::int32_t hint_use = 0;
    std::int32_t preview_use = 0;
    std::int32_t collection_get = 0;
};

class UserInfoManager : public BrynSingleton<UserInfoManager> {
public:
    // Copies the counters it mirrors from the persisted state (level, coins, skins), then saves.
    void UpdateUserProperties();
    void AddHintUseValue();
    void SaveData();
    const UserInfoData& Data() const { return _data; }

private:
    friend class BrynSingleton<UserInfoManager>;
    UserInfoManager();
    UserInfoData _data;
};
