/*
 * Turns the persisted progress into a record for upload and folds a downloaded record back into
 * it. The merge reads both highest normal levels before it writes anything, then takes one of
 * three ways: keep the local state, combine the two, or replace the local state with the record.
 * Each way sends the merge message, whose flag is true only after a replacement, and the callback
 * runs last.
 */
#include "online/SyncDataUtil.h"

#include <algorithm>
#include <limits>

#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "online/NetInfoService.h"
#include "ui/BarManager.h"

namespace {
// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative level.
std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
bool Holds(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

PlayerSyncData SyncDataUtil::CreatDataFromLocal() {
    PlayerSyncData d;
    d.GameVersion = NetInfoService::AppVersion();
    d.HighestLevel = Narrow(StatusUtil::HighestNormalLevelIndex());
    d.HighestLevel_Side = Narrow(StatusUtil::HighestSpecialLevelIndex());
    // The special lock travels as 1 or 0. The merge sets the lock for exactly 1 and clears it for
    // other numbers.
    d.SideStartLevel = StatusUtil::SpecialLock() ? 1 : 0;
    d.Coin = StatusUtil::Coin();
    d.Hint = StatusUtil::Hint();
    d.BoardSkin = StatusUtil::GotBoardIdList();
    d.Photoframe = StatusUtil::GotPhotoFrameIdList();
    d.Efx = StatusUtil::GotEfxIdList();
    d.Collection = StatusUtil::UnlockCollectionID();
    return d;
}

// Searches the output rather than the inputs, which also removes repeats inside one list: local
// {3, 1, 3} and remote {2, 1} give {3, 1, 2}.
std::vector<std::int32_t> SyncDataUtil::Union(const std::vector<std::int32_t>& local,
                                              const std::vector<std::int32_t>& remote) {
    std::vector<std::int32_t> out;
    for (auto id : local)
        if (!Holds(out, id)) out.push_back(id);
    for (auto id : remote)
        if (!Holds(out, id)) out.push_back(id);
    return out;
}

void SyncDataUtil::MergeDataToLocal(const PlayerSyncData& record, std::function<void()> callback) {
    auto& bus = engine::EventBus::Global();
    std::int64_t local = StatusUtil::HighestNormalLevelIndex();
    std::int64_t remote = record.HighestLevel;
    // The record is behind, say level 9 against 12 here: nothing is written, but listeners still
    // hear that the merge is over.
    if (remote < local) {
        bus.Send(GEvent_Merge_Data_Complete{false});
    } else if (remote == local) {
        // The lock is taken over only together with a further side level, so the level and its
        // lock come from the same side.
        if (StatusUtil::HighestSpecialLevelIndex() < record.HighestLevel_Side) {
            StatusUtil::HighestSpecialLevelIndex(record.HighestLevel_Side);
            StatusUtil::CurrentSpecialLevelIndex(record.HighestLevel_Side);
            StatusUtil::SpecialLock(record.SideStartLevel == 1);
        }
        // The larger amount wins, not the sum: 120 coins here and 80 in the record leave 120, and
        // merging the same record again adds nothing.
        StatusUtil::Coin(std::max(StatusUtil::Coin(), record.Coin));
        StatusUtil::Hint(std::max(StatusUtil::Hint(), record.Hint));
        StatusUtil::GotBoardIdList(Union(StatusUtil::GotBoardIdList(), record.BoardSkin));
        StatusUtil::GotPhotoFrameIdList(Union(StatusUtil::GotPhotoFrameIdList(), record.Photoframe));
        StatusUtil::GotEfxIdList(Union(StatusUtil::GotEfxIdList(), record.Efx));
        StatusUtil::UnlockCollectionID(Union(StatusUtil::UnlockCollectionID(), record.Collection));
        BarManager::Instance().RefreshCoin(false);
        bus.Send(GEvent_Refresh_Collection{});
        bus.Send(GEvent_Merge_Data_Complete{false});
    } else {
        // The record is ahead and replaces the local values even where they are higher: 500 coins
        // here and 80 in the record leave 80.
        StatusUtil::HighestNormalLevelIndex(remote);
        StatusUtil::CurrentNormalLevelIndex(remote);
        StatusUtil::Coin(record.Coin);
        StatusUtil::Hint(record.Hint);
        StatusUtil::GotBoardIdList(record.BoardSkin);
        StatusUtil::GotPhotoFrameIdList(record.Photoframe);
        StatusUtil::GotEfxIdList(record.Efx);
        StatusUtil::UnlockCollectionID(record.Collection);
        StatusUtil::HighestSpecialLevelIndex(record.HighestLevel_Side);
        StatusUtil::CurrentSpecialLevelIndex(record.HighestLevel_Side);
        StatusUtil::SpecialLock(record.SideStartLevel == 1);

        // The owned lists have just been replaced, so a board, frame or effect in use may no
        // longer be owned. Such a choice falls back to id 0, and its message lets listeners
        // follow.
        if (!Holds(record.BoardSkin, StatusUtil::CurUsingBoardId())) {
            StatusUtil::CurUsingBoardId(0);
            bus.Send(GEvent_Cur_Using_Board_Change{});
        }
        if (!Holds(record.Photoframe, StatusUtil::CurUsingPhotoFrameId())) {
            StatusUtil::CurUsingPhotoFrameId(0);
            bus.Send(GEvent_Cur_Using_PhotoFrame_Change{});
        }
        if (!Holds(record.Efx, StatusUtil::CurUsingEfxId())) {
            StatusUtil::CurUsingEfxId(0);
            bus.Send(GEvent_Cur_Using_Efx_Change{});
        }
        auto unseen = StatusUtil::NewUnlockCollectionList();
        if (!unseen.empty()) {
            // Ids still waiting to be shown as new are dropped when the record's collection lacks
            // them.
            std::erase_if(unseen, [&](std::int32_t id) { return !Holds(record.Collection, id); });
            StatusUtil::NewUnlockCollectionList(unseen);
        }
        BarManager::Instance().RefreshCoin(false);
        StatusUtil::CurrentGameMode(0);
        bus.Send(GEvent_Refresh_Collection{});
        bus.Send(GEvent_Merge_Data_Complete{true});
    }
    // `local` and `remote` are the values from before the writes, while the getter is read afresh,
    // so after a replacement the start level follows the record's level.
    if (remote >= local) StatusUtil::MinSideLevelStartLevel(StatusUtil::HighestNormalLevelIndex());
    if (callback) callback();
}
