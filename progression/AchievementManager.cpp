/*
 * Turns a running progress value per type into levels by comparing it with the thresholds in the
 * type's template row. Achievement adds to the stored value and hands the sum to Save, which
 * dates, queues and logs the levels newly passed before it overwrites the value. Values and dates
 * go through StatusUtil, while the rows and the queue are members, so Init has to run before a
 * level can be reached.
 */
#include "progression/AchievementManager.h"

#include <algorithm>
#include <cctype>

#include "ads/AnalyticService.h"
#include "core/LanguageService.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "core/TimeTool.h"
#include "engine/core/Format.h"

namespace {
std::string Lower(std::string s) {
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::string DateKey(const std::string& type, std::int32_t level) {
    // Level 2 of RichMan is dated under "RichMan_2", beside the progress value under "RichMan".
    return engine::Format("{0}_{1}", type, level);
}
}  // namespace

std::string AchievementManager::TypeName(AchievementType type) {
    switch (type) {
        case AchievementType::Complete:
            return "Complete";
        case AchievementType::RichMan:
            return "RichMan";
        default:
            return "None";
    }
}

std::int32_t AchievementManager::LevelOf(float value, const std::vector<float>& thresholds) {
    std::int32_t level = 0;
    // Goes through the whole list instead of stopping at the first miss, so the last threshold
    // reached decides. With {10, 50, 100} a value of 60 gives 2; with the unsorted {1, 10, 3} a
    // value of 5 gives 3.
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (value >= thresholds[i]) level = static_cast<std::int32_t>(i) + 1;
    return level;
}

void AchievementManager::Init() {
    _templeteDic.clear();
    for (const auto& [key, row] : TemplateService::Instance().GetAchievementTemplate())
        _templeteDic[key] = row;
    _achievementShowList.clear();
}

const AchievementTemplate* AchievementManager::Row(AchievementType type) const {
    auto it = _templeteDic.find(TypeName(type));
    return it == _templeteDic.end() ? nullptr : &it->second;
}

float AchievementManager::Stored(AchievementType type) const {
    return StatusUtil::Load<float>(TypeName(type), 0.0f);
}

float AchievementManager::Achievement(AchievementType type, float add) {
    float value = Stored(type) + add;
    // A negative add is stored as well and can lower the level; nothing is queued on the way down,
    // but a level climbed again is queued and dated anew.
    if (add != 0) Save(type, value);
    return value;
}

void AchievementManager::Save(AchievementType type, float value) {
    const std::string name = TypeName(type);
    if (const auto* row = Row(type)) {
        const auto k = static_cast<std::int32_t>(row->level.size());
        // The old level comes from storage, so this has to run before the write at the end; after
        // it both levels would be equal and nothing would be queued.
        const std::int32_t a = LevelOf(Stored(type), row->level);
        const std::int32_t b = LevelOf(value, row->level);
        if (a < k && b > a) {
            const std::string today = TimeTool::Now().ToString("yyyy-MM-dd");
            // One step can pass several levels: with {10, 50, 100}, going from 5 to 60 gives a = 0
            // and b = 2, so levels 1 and 2 each get today's date, a queue entry and an event.
            for (std::int32_t level = a + 1; level <= b; ++level) {
                StatusUtil::Save<std::string>(DateKey(name, level), today);
                _achievementShowList.push_back({type, level});
                AnalyticService::Instance().LogEvent("ach_" + Lower(name), "ach",
                                                     ParamValue(std::to_string(level)));
            }
        }
    }
    // Also reached without a template row: the progress is kept, though no level is announced.
    StatusUtil::Save<float>(name, value);
}

void AchievementManager::ClearAchievement(AchievementType type) {
    // Bypasses Save and resets the value alone. Unlock dates and queued items stay, and a level
    // reached again overwrites its date.
    StatusUtil::Save<float>(TypeName(type), 0.0f);
}

std::int32_t AchievementManager::AchievementLevel(AchievementType type) const {
    const auto* row = Row(type);
    return row ? LevelOf(Stored(type), row->level) : -1;
}

std::vector<float> AchievementManager::AchievementLevelArray(AchievementType type) const {
    const auto* row = Row(type);
    return row ? row->level : std::vector<float>{};
}

std::string AchievementManager::AchievementUnlockDate(AchievementType type, std::int32_t level) const {
    return StatusUtil::Load<std::string>(DateKey(TypeName(type), level), std::string());
}

void AchievementManager::DeleteInAchievementList(const std::function<bool(const AchievementItem&)>& match) {
    std::erase_if(_achievementShowList, match);
}

void AchievementManager::ShowAchievement(const std::function<void()>& callback,
                                         const std::vector<AchievementType>& onlyTypeArray) {
    bool queued = false;
    if (onlyTypeArray.empty()) {
        // Without types the queue is only looked at and keeps its items.
        queued = !_achievementShowList.empty();
    } else {
        auto asked = [&onlyTypeArray](const AchievementItem& item) {
            return std::find(onlyTypeArray.begin(), onlyTypeArray.end(), item.Type) != onlyTypeArray.end();
        };
        // With Complete 1 and RichMan 1 queued, asking for RichMan removes that item, leaves
        // Complete 1 and skips the callback.
        queued = std::erase_if(_achievementShowList, asked) > 0;
    }
    if (!queued && callback) callback();
}

std::string AchievementManager::AchievementSectionTitle(AchievementType type) const {
    return LanguageService::Instance().GetText(
        engine::Format("achievement_{0}_section_title", Lower(TypeName(type))));
}

std::string AchievementManager::AchievementTitle(const AchievementItem& item) const {
    return LanguageService::Instance().GetText(
        engine::Format("achievement_{0}_{1}_title", Lower(TypeName(item.Type)), item.Level));
}

std::string AchievementManager::AchievementContent(const AchievementItem& item) const {
    auto thresholds = AchievementLevelArray(item.Type);
    // Levels count from 1, so level 2 reads index 1. A level outside the list puts 0 into the
    // text.
    float threshold = item.Level >= 1 && item.Level <= static_cast<std::int32_t>(thresholds.size())
                          ? thresholds[static_cast<std::size_t>(item.Level - 1)]
                          : 0.0f;
    return engine::Format(LanguageService::Instance().GetText(
                              engine::Format("achievement_{0}_content", Lower(TypeName(item.Type)))),
                          threshold);
}

std::string AchievementManager::AchievementIconName(const AchievementItem& item) const {
    return engine::Format("img_{0}_{1}", Lower(TypeName(item.Type)), item.Level);
}
