#include "online/UserInfoManager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/BrynLog.h"
#include "core/StatusUtil.h"

namespace {
// The record's fields in their stored order.
const std::pair<const char*, std::int32_t UserInfoData::*> Fields[] = {
    {"max_lv", &UserInfoData::max_lv},
    {"max_sepcial_lv", &UserInfoData::max_sepcial_lv},
    {"lt_lv_count", &UserInfoData::lt_lv_count},
    {"currency_count", &UserInfoData::currency_count},
    {"lt_currency_use", &UserInfoData::lt_currency_use},
    {"last_open_time", &UserInfoData::last_open_time},
    {"continuous_login_days", &UserInfoData::continuous_login_days},
    {"max_continuous_login_days", &UserInfoData::max_continuous_login_days},
    {"lt_login_days", &UserInfoData::lt_login_days},
    {"normal_cpl", &UserInfoData::normal_cpl},
    {"hard_cpl", &UserInfoData::hard_cpl},
    {"expert_cpl", &UserInfoData::expert_cpl},
    {"frame_unlock", &UserInfoData::frame_unlock},
    {"background_unlock", &UserInfoData::background_unlock},
    {"efx_unlock", &UserInfoData::efx_unlock},
    {"frame_ID", &UserInfoData::frame_ID},
    {"background_ID", &UserInfoData::background_ID},
    {"efx_ID", &UserInfoData::efx_ID},
    {"hint_use", &UserInfoData::hint_use},
    {"preview_use", &UserInfoData::preview_use},
    {"collection_get", &UserInfoData::collection_get},
};
}  // namespace

UserInfoManager::UserInfoManager() {
    auto json = nlohmann::json::parse(StatusUtil::UserInfoData(), nullptr, false);
    if (!json.is_object()) {
        BrynLog::StaticLogError("UserInfoManager", "the stored statistics do not read; they start from zero");
        return;
    }
    for (const auto& [name, field] : Fields)
        if (auto it = json.find(name); it != json.end() && it->is_number_integer())
            _data.*field = it->get<std::int32_t>();
}

void UserInfoManager::UpdateUserProperties() {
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

void UserInfoManager::SaveData() {
    nlohmann::ordered_json json;
    for (const auto& [name, field] : Fields) json[name] = _data.*field;
    StatusUtil::UserInfoData(json.dump());
}
