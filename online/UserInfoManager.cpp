#include "online/UserInfoManager.h"

#include <nlohmann/json.hpp>

#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"

// Every field of the record, in its stored order.
// clang-format off
#define QUILBEX_USER_INFO_FIELDS(X) \
    X(max_lv) \
    X(max_sepcial_lv) \
    X(lt_lv_count) \
    X(currency_count) \
    X(lt_currency_use) \
    X(last_open_time) \
    X(continuous_login_days) \
    X(max_continuous_login_days) \
    X(lt_login_days) \
    X(normal_cpl) \
    X(hard_cpl) \
    X(expert_cpl) \
    X(frame_unlock) \
    X(background_unlock) \
    X(efx_unlock) \
    X(frame_ID) \
    X(background_ID) \
    X(efx_ID) \
    X(hint_use) \
    X(preview_use) \
    X(collection_get)
// clang-format on

std::string UserInfoData::ToJson() const {
    nlohmann::ordered_json j;
#define QUILBEX_WRITE(f) j[#f] = f;
    QUILBEX_USER_INFO_FIELDS(QUILBEX_WRITE)
#undef QUILBEX_WRITE
    return j.dump();
}

UserInfoData UserInfoData::FromJson(const std::string& text) {
    UserInfoData data;
    try {
        auto j = nlohmann::json::parse(text.empty() ? std::string("{}") : text);
#define QUILBEX_READ(f) data.f = j.value(#f, std::int32_t{0});
        QUILBEX_USER_INFO_FIELDS(QUILBEX_READ)
#undef QUILBEX_READ
    } catch (const std::exception& e) {
        BrynLog::StaticLogError("UserInfoManager", "the stored statistics are unreadable, starting over: {0}",
                                e.what());
        data = {};
    }
    return data;
}

#undef QUILBEX_USER_INFO_FIELDS

UserInfoManager::UserInfoManager() : _data(UserInfoData::FromJson(StatusUtil::UserInfoData())) {}

void UserInfoManager::Init() {
    InitUserProperties();
    _quit = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Application_Quit>(
        [this](const GEvent_Application_Quit&) { SaveData(); }));
}

void UserInfoManager::InitUserProperties() {
    const std::uint32_t now = TimeTool::GetUtcSecond();
    const double last = static_cast<std::uint32_t>(_data.last_open_time);
    // Both sides as local calendar days: the streak follows the player's own days.
    if (!TimeTool::IsSameDay(TimeTool::GetDatetimeFromUtcsecond(now),
                             TimeTool::GetDatetimeFromUtcsecond(last))) {
        std::int32_t streak = TimeTool::IsSecondDay(now, last) ? _data.continuous_login_days + 1 : 1;
        _data.continuous_login_days = streak;
        if (streak > _data.max_continuous_login_days) _data.max_continuous_login_days = streak;
        _data.lt_login_days += 1;
    }
    _data.last_open_time = static_cast<std::int32_t>(now);
    SaveData();
}

void UserInfoManager::UpdateUserProperties() {
    _data.max_lv = static_cast<std::int32_t>(StatusUtil::HighestNormalLevelIndex() + 1);
    _data.max_sepcial_lv = 0;
    _data.lt_lv_count = StatusUtil::lt_lv_count();
    _data.currency_count = StatusUtil::Coin();
    _data.lt_currency_use = StatusUtil::lt_currency_use();
    _data.frame_unlock = static_cast<std::int32_t>(StatusUtil::GotPhotoFrameIdList().size());
    _data.background_unlock = static_cast<std::int32_t>(StatusUtil::GotBoardIdList().size());
    _data.efx_unlock = static_cast<std::int32_t>(StatusUtil::GotEfxIdList().size());
    _data.frame_ID = StatusUtil::CurUsingPhotoFrameId();
    _data.background_ID = StatusUtil::CurUsingBoardId();
    _data.efx_ID = StatusUtil::CurUsingEfxId();
    SaveData();
}

void UserInfoManager::AddCompleteLevelCpl(std::int32_t difficulty) {
    switch (difficulty) {
        case 0:
            ++_data.normal_cpl;
            break;
        case 1:
            ++_data.hard_cpl;
            break;
        case 2:
            ++_data.expert_cpl;
            break;
        default:
            break;
    }
    SaveData();
}

void UserInfoManager::AddHintUseValue() {
    ++_data.hint_use;
    SaveData();
}

void UserInfoManager::AddPreviewValue() {
    ++_data.preview_use;
    SaveData();
}

void UserInfoManager::SaveData() {
    StatusUtil::UserInfoData(_data.ToJson());
}
