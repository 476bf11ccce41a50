// online/NetworkRequest.h: pages of the backend's two puzzle lists, fetched with the session headers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "online/NetWorkData.h"

class NetworkRequest {
public:
    using PuzzleCallback = std::function<void(std::shared_ptr<NetWorkData::NetPuzzleResponseData>)>;

    // List type 0 is the normal list, any other the side list. `startIndex` is zero-based; the backend counts
    // from 1. The callback gets a parsed 2xx reply or nothing, on a worker thread.
    static void RequestLevelData(std::int32_t listType, std::int64_t startIndex, std::int32_t count,
                                 PuzzleCallback callback);
    static std::string LevelListUrl(std::int32_t listType);
};
