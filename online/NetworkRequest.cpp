/*
 * Fetches one page of a puzzle list by obtaining the session headers first and sending the GET
 * from their callback.
 */
#include "online/NetworkRequest.h"

#include "online/NetInfoService.h"
#include "online/NetWorkParam.h"

std::string NetworkRequest::LevelListUrl(std::int32_t listType) {
    return NetworkUtil::DomainName() + (listType == 0 ? "api/puzzles/default" : "api/puzzles/challenge");
}

void NetworkRequest::RequestLevelData(std::int32_t listType, std::int64_t startIndex, std::int32_t count,
                                      PuzzleCallback callback) {
    std::string url = LevelListUrl(listType);
    // The headers may arrive after this function has returned, when a registration has to finish
    // first, so everything the request needs is captured by value.
    NetInfoService::Instance().GetRequestHeaderAsyn(
        [url, startIndex, count, callback = std::move(callback)](const NetworkUtil::HeaderMap& headers) {
            NetworkUtil::NetworkConfig<NetWorkData::NetPuzzleResponseData> config;
            config.Url = url;
            // Index 0 is sent as start 1, index 20 as start 21.
            config.Param = NetWorkParam::PuzzleParam(startIndex + 1, count);
            config.HeaderDic = headers;
            config.CallBack = [callback](std::shared_ptr<NetWorkData::NetPuzzleResponseData> reply) {
                if (!callback) return;
                // An unsuccessful reply becomes null, so callers have one failure case to test.
                callback(reply && reply->result ? reply : nullptr);
            };
            NetworkUtil::SendGetRequest(std::move(config));
        });
}
