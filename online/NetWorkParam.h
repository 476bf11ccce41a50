// online/NetWorkParam.h: request parameters of the backend lists and the feedback body.
#pragma once
#include <cstdint>
#include <string>

#include "online/FeedbackData.h"
#include "online/NetworkUtil.h"

class NetWorkParam {
public:
    // {"start": startIndex, "length": count}, in that order.
    static NetworkUtil::ParamMap PuzzleParam(std::int64_t startIndex, std::int32_t count);

    // The feedback body: its keys in the endpoint's order, signed over "time"; `stats` is the user statistics
    // record by field name.
    static NetworkUtil::ParamMap FeedBackParam(const FeedbackData& record,
                                               const nlohmann::ordered_json& stats);
    // Seconds since 1970 less the device's offset from UTC, as the endpoint counts "time".
    static std::int64_t FeedbackTime();
    // "max_lv:..;normal_cpl:..;...;userId:..;collection_get:.." and the login counters' text.
    static std::string StatusText(const nlohmann::ordered_json& stats, const std::string& userId);
    static std::string LoginText(const nlohmann::ordered_json& stats);
    // The text before its first "/", all of it when it has none.
    static std::string CutAtSlash(const std::string& description);
};
