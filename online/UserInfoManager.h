// online/UserInfoManager.h: the player's lifetime statistics (login streaks, levels by difficulty, hints and
// previews used, coins, themes), kept as one JSON record under "UserInfoData" and sent with feedback.
#pragma once
#include <cstdint>
#include <string>

#include "core/BrynSingleton.h"
#include "engine/event/EventBus.h"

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

    // Keys in field order.
    std::string ToJson() const;
    // Missing keys keep 0; an unreadable text gives a new record and an error line.
    static UserInfoData FromJson(const std::string& text);
};

class UserInfoManager : public BrynSingleton<UserInfoManager> {
public:
    // The day bookkeeping of this start; the record is saved again when the app quits.
    void Init();
    void UpdateUserProperties();
    // 0, 1, 2: normal, hard, expert; any other value counts nothing.
    void AddCompleteLevelCpl(std::int32_t difficulty);
    void AddHintUseValue();
    void AddPreviewValue();
    void SaveData();

    const UserInfoData& Data() const { return _data; }

private:
    friend class BrynSingleton<UserInfoManager>;
    UserInfoManager();
    void InitUserProperties();

    UserInfoData _data;
    engine::Subscription _quit;
};
