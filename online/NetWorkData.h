// online/NetWorkData.h: reply records of the puzzle lists.
#pragma once
#include <optional>
#include <vector>

#include "online/NetPuzzleData.h"
#include "online/NetworkUtil.h"

struct NetWorkData {
    struct NetPuzzleResponseData : NetworkUtil::ResponseData {
        struct Payload {
            std::vector<NetPuzzleData> puzzles;
        };
        // Absent when the reply has no payload or a null one; callers treat that as an empty page.
        std::optional<Payload> payload;
        void FromJson(const nlohmann::json& json) override;
    };
};
