// online/SyncDataUtil.h: the progress record built from the persisted state, and a downloaded record merged
// into it. The highest normal level decides: the further side wins; at equal progress both are combined.
#pragma once
#include <functional>

#include "online/PlayerSyncData.h"

class SyncDataUtil {
public:
    static PlayerSyncData CreatDataFromLocal();
    // Main thread: writes the persisted state and sends the refresh and merge messages.
    static void MergeDataToLocal(const PlayerSyncData& record, std::function<void()> callback = nullptr);

    // The local ids first, in their order and without repeats, then the record's ids the local list lacks.
    static std::vector<std::int32_t> Union(const std::vector<std::int32_t>& local,
                                           const std::vector<std::int32_t>& remote);

    SyncDataUtil() = delete;
};
