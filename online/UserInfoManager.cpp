/*
 * Keeps the player's statistics in memory and mirrors them to one persisted JSON string. The
 * constructor reads the string once; afterwards each change made here updates the fields and
 * writes the whole record again.
 */
#include "online/UserInfoManager.h"

#include <nlohmann/json.hpp>

#include "core/BrynLog.h"
#include "core/StatusUtil.h"

// One list drives both reading and writing, so a field added here is stored and restored together.
// The names become the JSON keys as spelled: renaming one makes its stored value unreadable under
// the new name.
#define USER_INFO_FIELDS(X)                                                                           \
    X(max_lv)                                                                                         \
    X(max_sepcial_lv)                                                                                 \
    X(lt_lv_count) X(currency_count) X(lt_currency_use) X(last_open_time) X(continuous_login_days)    \
        X(max_continuous_login_days) X(lt_login_days) X(normal_cpl) X(hard_cpl) X(expert_cpl)         \
            X(frame_unlock) X(background_unlock) X(efx_unlock) X(frame_ID) X(background_ID) X(efx_ID) \
                X(hint_use) X(preview_use) X(collection_get)

UserInfoManager::UserInfoManager() {
    // With exceptions turned off, broken text gives a discarded value, which is no object and so
    // takes the branch below.
    auto json = nlohmann::json::parse(StatusUtil::UserInfoData(), nullptr, false);
    if (!json.is_object()) {
        BrynLog::StaticLogError("UserInfoManager", "the stored statistics do not read; they start from zero");
        return;
    }
// A missing key or a value that is no integer leaves the field at 0, so records saved before a
// field existed still load.
#define READ_FIELD(f)                                                         \
    if (auto it = json.find(#f); it != json.end() && it->is_number_integer()) \
        _data.f = it->get<std::int32_t>();
    USER_INFO_FIELDS(READ_FIELD)
#undef READ_FIELD
}

void UserInfoManager::UpdateUserProperties() {
    // The stored level is an index from 0, the statistic a count from 1: index 0 is reported as 1.
    _data.max_lv = static_cast<std::int32_t>(StatusUtil::HighestNormalLevelIndex() + 1);
    _data.max_sepcial_lv = 0;
    _data.lt_lv_count = StatusUtil::lt_lv_count();
    _data.currency_count = StatusUtil::Coin();
    _data.lt_currency_use = StatusUtil::lt_currency_use();
    // The theme manager's owned lists and current ids are these persisted values.
    _data.frame_unlock = static_cast<std::int32_t>(StatusUtil::GotPhotoFrameIdList().size());
    _data.background_unlock = static_cast<std::int32_t>(StatusUtil::GotBoardIdList().size());
    _data.efx_unlock = static_cast<std::int32_t>(StatusUtil::GotEfxIdList().size());
    _data.frame_ID = StatusUtil::CurUsingPhotoFrameId();
    _data.background_ID = StatusUtil::CurUsingBoardId();
    _data.efx_ID = StatusUtil::CurUsingEfxId();
    SaveData();
}

void UserInfoManager::AddHintUseValue() {
    ++_data.hint_use;
    SaveData();
}

// The ordered JSON type keeps the keys in the order of the field list.
void UserInfoManager::SaveData() {
    nlohmann::ordered_json json;
#define WRITE_FIELD(f) json[#f] = _data.f;
    USER_INFO_FIELDS(WRITE_FIELD)
#undef WRITE_FIELD
    StatusUtil::UserInfoData(json.dump());
}
