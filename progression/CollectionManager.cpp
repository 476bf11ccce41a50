/*
 * Holds the collection table and moves collections from locked to unlocked in the player's stored
 * status. Two stored lists carry that state: the unlocked ids, and the ids not yet viewed.
 * UnlockRadomCollection adds to both, and ShowDetial takes an id out of the second. Init has to
 * run before any unlock, since the locked ids are worked out from the table's size.
 */
#include "progression/CollectionManager.h"

#include <algorithm>

#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/RandomSource.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "engine/event/EventBus.h"

void CollectionManager::Init() {
    _totalCollectionsDic.Clear();
    // The unlock loops count from 0 to size - 1 instead of reading the keys, so the ids need to
    // run without gaps: with rows 0, 1 and 3, number 2 could be drawn and 3 could not.
    for (const auto& [key, row] : TemplateService::Instance().GetCollectionTemplate()) {
        auto data = std::make_shared<CollectionData>();
        data->ID = row.id;
        data->Name = row.name;
        data->ImgName = row.img_name;
        if (!_totalCollectionsDic.TryAdd(row.id, data))
            BrynLog::StaticLog("CollectionManager", "collection {0} is listed twice; the first row stands",
                               row.id);
    }
}

std::int32_t CollectionManager::NeedCompleteCount() {
    return StatusUtil::UnlockCollectionID().empty() ? 1 : 3;
}

std::int32_t CollectionManager::GetBoxProgress() {
    // Multiplying first keeps the integer division useful: 2 levels of 3 give 200 / 3 = 66.
    // Progress past the need gives more than 100.
    return StatusUtil::CompletedSideLevelProgress() * 100 / NeedCompleteCount();
}

std::shared_ptr<CollectionData> CollectionManager::Find(std::int32_t id) const {
    const auto* found = _totalCollectionsDic.Find(id);
    return found ? *found : nullptr;
}

std::shared_ptr<CollectionData> CollectionManager::UnlockRadomCollection() {
    auto unlocked = StatusUtil::UnlockCollectionID();
    std::vector<std::int32_t> locked;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(_totalCollectionsDic.size()); ++n)
        if (std::find(unlocked.begin(), unlocked.end(), n) == unlocked.end()) locked.push_back(n);
    if (locked.empty()) return nullptr;
    // The draw picks a position in `locked`, not an id: with 0 and 2 unlocked out of four,
    // `locked` is {1, 3} and position 1 means collection 3.
    std::int32_t id = unlocked.empty() ? 0
                                       : locked[static_cast<std::size_t>(RandomSource::Shared().Range(
                                             0, static_cast<int>(locked.size())))];
    unlocked.push_back(id);
    StatusUtil::UnlockCollectionID(unlocked);
    auto fresh = StatusUtil::NewUnlockCollectionList();
    fresh.push_back(id);
    StatusUtil::NewUnlockCollectionList(fresh);
    // Sent after both lists are stored, so that listeners read the new state.
    engine::EventBus::Global().Send(GEvent_Refresh_Collection{});
    ParamMap p;
    p.Add("level", ParamValue(StatusUtil::HighestSpecialLevelIndex()));
    AnalyticService::Instance().LogEvent(GAnalyticKey::collection_get, p);
    return Find(id);
}

void CollectionManager::UnlockAllCollection() {
    StatusList all;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(_totalCollectionsDic.size()); ++n)
        all.push_back(n);
    StatusUtil::UnlockCollectionID(all);
}

void CollectionManager::ShowDetial(std::int32_t id) {
    auto fresh = StatusUtil::NewUnlockCollectionList();
    auto it = std::find(fresh.begin(), fresh.end(), id);
    // An id already viewed causes no write and no event.
    if (it == fresh.end()) return;
    fresh.erase(it);
    StatusUtil::NewUnlockCollectionList(fresh);
    engine::EventBus::Global().Send(GEvent_Refresh_Collection{});
}

bool CollectionManager::HaveCollectionUnseen() {
    return !StatusUtil::NewUnlockCollectionList().empty();
}
