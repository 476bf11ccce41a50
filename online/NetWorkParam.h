// online/NetWorkParam.h: request parameters of the backend lists.
#pragma once
#include <cstdint>

#include "online/NetworkUtil.h"

class NetWorkParam {
public:
    // {"start": startIndex, "length": count}, in that order.
    static NetworkUtil::ParamMap PuzzleParam(std::int64_t startIndex, std::int32_t count);
};
