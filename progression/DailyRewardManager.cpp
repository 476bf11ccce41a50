/*
 * Runs the daily streak from one stored record: the time of the last claim and the number of
 * claims. Init loads the record and the table rows and has to come first. CanReward says whether a
 * prize is due, GetReward looks it up without changing anything, and Reward records the claim.
 * GetReward must be called before Reward, since afterwards the day counts as claimed and it
 * returns null.
 */
#include "progression/DailyRewardManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/BrynLog.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "core/TimeTool.h"
#include "engine/core/DateTime.h"

std::string DailyRewardSaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["LastRewardDate"] = LastRewardDate;
    j["RewardTimes"] = RewardTimes;
    return j.dump();
}

DailyRewardSaveData DailyRewardSaveData::FromJson(const std::string& text) {
    DailyRewardSaveData data;
    if (text.empty()) return data;
    try {
        auto j = nlohmann::json::parse(text);
        // A missing key takes its default; a value of the wrong type throws and ends in the catch
        // below.
        data.LastRewardDate = j.value("LastRewardDate", std::uint32_t{0});
        data.RewardTimes = j.value("RewardTimes", std::int32_t{0});
    } catch (const std::exception& e) {
        BrynLog::StaticLogError("DailyRewardManager", "the stored streak is unreadable, starting over: {0}",
                                e.what());
        // The date may have been read before the count failed, so both are cleared together.
        data = {};
    }
    return data;
}

namespace {
std::int64_t LocalDayNumber(const engine::DateTime& d) {
    // Counting days from a fixed origin makes month and year ends plain subtraction: 31 December
    // to 1 January is 1.
    return engine::DaysFromCivil(d.year, d.month, d.day);
}
}  // namespace

void DailyRewardManager::Init() {
    _saveData = DailyRewardSaveData::FromJson(StatusUtil::DailyRewardDataStr());
    _rows.clear();
    for (const auto& [key, row] : TemplateService::Instance().GetDailyrewardTemplate()) _rows.push_back(row);
    CheckData();
}

bool DailyRewardManager::ClaimedToday() const {
    return TimeTool::IsSameDay(TimeTool::GetDatetimeFromUtcsecond(_saveData.LastRewardDate), TimeTool::Now());
}

void DailyRewardManager::CheckData() {
    if (!HasClaim()) return;
    auto last = TimeTool::GetDatetimeFromUtcsecond(_saveData.LastRewardDate);
    auto now = TimeTool::Now();
    if (TimeTool::IsSameDay(last, now)) return;
    // Whole local calendar days, so a daylight-saving change does not move "yesterday".
    if (LocalDayNumber(now) - LocalDayNumber(last) == 1) return;
    // Reached when the gap is not 0 or 1 day. A negative gap means the clock went back, and then
    // the streak is left alone.
    if (TimeTool::UnixNow() >= _saveData.LastRewardDate) ResetData();
}

bool DailyRewardManager::CanReward() {
    // Runs first so that a lapsed streak is already cleared when HasClaim is asked.
    CheckData();
    if (StatusUtil::HighestNormalLevelIndex() < FirstLevelIndex) return false;
    if (!HasClaim()) return true;
    // A last claim that lies in the future blocks new ones until the clock has passed it.
    if (_saveData.LastRewardDate >= TimeTool::GetUtcSecond()) return false;
    isRewardedToday = ClaimedToday();
    return !isRewardedToday;
}

std::vector<DailyRewadData> DailyRewardManager::GetDailyRewadData() {
    const std::int32_t c = _saveData.RewardTimes;
    if (HasClaim()) isRewardedToday = ClaimedToday();
    std::vector<DailyRewadData> cells;
    for (std::size_t n = 0; n < _rows.size(); ++n) {
        const auto i = static_cast<std::int32_t>(n);
        DailyRewadData cell;
        cell.id = _rows[n].id;
        cell.RewardItemType = static_cast<GEnum::ItemType>(_rows[n].ItemType);
        cell.RewardItemParam = _rows[n].ItemParam;
        cell.DayDesLanguageKey = _rows[n].DayDesLanguageKey;
        // With 3 claims, rows 0 to 2 are unlocked and row 3 is marked; with 9 claims, rows 0 to 6
        // are unlocked and row 7 stays marked.
        cell.IsToday = i < 7 ? c == i : c > 6;
        cell.IsUnlock = i < c && i < 7;
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::shared_ptr<RewardItem> DailyRewardManager::GetReward(std::int32_t& index) {
    // Null results also leave 0 here, so callers must test the pointer, not the index.
    index = 0;
    if (HasClaim() && ClaimedToday()) {
        isRewardedToday = true;
        return nullptr;
    }
    // After ResetData the record is empty, but the flag still remembers a claim seen in this
    // session.
    if (!HasClaim() && isRewardedToday) return nullptr;
    if (_rows.empty()) {
        BrynLog::StaticLogError("DailyRewardManager", "the daily reward table has no rows");
        return nullptr;
    }
    // From the seventh claim on the index stays at 7, so the eighth row repeats. The second limit
    // keeps a shorter table in bounds.
    index = std::clamp(_saveData.RewardTimes, 0, 7);
    const auto& row = _rows[std::min<std::size_t>(static_cast<std::size_t>(index), _rows.size() - 1)];
    return std::make_shared<RewardItem>(static_cast<GEnum::ItemType>(row.ItemType), row.ItemParam);
}

void DailyRewardManager::Reward() {
    _saveData.LastRewardDate = TimeTool::GetUtcSecond();
    _saveData.RewardTimes += 1;
    SaveData();
}

void DailyRewardManager::SaveData() {
    StatusUtil::DailyRewardDataStr(_saveData.ToJson());
}

void DailyRewardManager::ResetData() {
    _saveData = {};
    SaveData();
}
