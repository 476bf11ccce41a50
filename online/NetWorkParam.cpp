#include "online/NetWorkParam.h"

NetworkUtil::ParamMap NetWorkParam::PuzzleParam(std::int64_t startIndex, std::int32_t count) {
    NetworkUtil::ParamMap param = NetworkUtil::ParamMap::object();
    param["start"] = startIndex;
    param["length"] = count;
    return param;
}
