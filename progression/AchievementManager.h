// progression/AchievementManager.h: levelled achievements: a stored progress value per type, the date each
// level was reached, and a queue of newly reached levels for whoever shows them. Nothing in the game feeds
// or shows them yet; the rules keep the stored values meaningful.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/Templates.h"

class AchievementManager : public BrynSingleton<AchievementManager> {
public:
    enum class AchievementType : std::int32_t { None = 0, Complete = 1, RichMan = 2 };

    struct AchievementItem {
        AchievementType Type = AchievementType::None;
        std::int32_t Level = 0;
        bool operator==(const AchievementItem&) const = default;
    };

    static std::string TypeName(AchievementType type);
    // The largest i + 1 with value >= thresholds[i]; 0 below the first.
    static std::int32_t LevelOf(float value, const std::vector<float>& thresholds);

    // Takes the table and empties the queue.
    void Init();
    // The stored progress plus `add`, stored when `add` is not 0.
    float Achievement(AchievementType type, float add);
    void ClearAchievement(AchievementType type);
    // -1 when the table has no row for the type.
    std::int32_t AchievementLevel(AchievementType type) const;
    std::vector<float> AchievementLevelArray(AchievementType type) const;
    // "yyyy-MM-dd", or empty.
    std::string AchievementUnlockDate(AchievementType type, std::int32_t level) const;
    void DeleteInAchievementList(const std::function<bool(const AchievementItem&)>& match);
    // With types asked, takes their queued items out; `callback` runs only when nothing (of those types,
    // or at all) was queued.
    void ShowAchievement(const std::function<void()>& callback,
                         const std::vector<AchievementType>& onlyTypeArray);

    std::string AchievementSectionTitle(AchievementType type) const;
    std::string AchievementTitle(const AchievementItem& item) const;
    std::string AchievementContent(const AchievementItem& item) const;
    std::string AchievementIconName(const AchievementItem& item) const;

    const std::vector<AchievementItem>& Queue() const { return _achievementShowList; }

private:
    friend class BrynSingleton<AchievementManager>;
    AchievementManager() = default;
    const AchievementTemplate* Row(AchievementType type) const;
    float Stored(AchievementType type) const;
    void Save(AchievementType type, float value);

    std::map<std::string, AchievementTemplate> _templeteDic;
    std::vector<AchievementItem> _achievementShowList;
};
