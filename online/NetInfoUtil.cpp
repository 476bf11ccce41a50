/*
 * Posts the device registration and reduces its reply to an optional token, handed over on the
 * main thread.
 */
#include "online/NetInfoUtil.h"

#include "core/Loom.h"
#include "online/NetInfoService.h"

std::string NetInfoUtil::RegisterUrl() {
    return NetworkUtil::DomainName() + "api/user/register";
}

void NetInfoUtil::GetTokenResponseData::FromJson(const nlohmann::json& json) {
    // RequestToken tests `result`, which this record inherits and does not read below, so the base
    // part has to be read too.
    ResponseData::FromJson(json);
    ReadField(json, "token", token);
    ReadField(json, "id", id);
    ReadField(json, "device_id", device_id);
    ReadField(json, "project_code", project_code);
    ReadField(json, "package_name", package_name);
    ReadField(json, "game_id", game_id);
    ReadField(json, "platform", platform);
    ReadField(json, "version", version);
}

void NetInfoUtil::RequestToken(NetworkUtil::HeaderMap headers,
                               std::function<void(std::optional<std::string>)> callback) {
    engine::HttpFormBody form{{{"package_name", NetInfoService::PackageName()}}};
    NetworkUtil::SendPostRequest<GetTokenResponseData>(
        RegisterUrl(), std::move(form), std::move(headers),
        [callback = std::move(callback)](std::shared_ptr<GetTokenResponseData> reply) {
            // The queued task takes its own copies of the callback and the shared reply, so both
            // outlive this handler.
            Loom::QueueOnMainThread([callback, reply] {
                // No reply and an unsuccessful one both become nullopt. An empty token in a
                // successful reply is still passed on; NetInfoService tests for that itself.
                if (reply && reply->result) {
                    callback(reply->token);
                } else {
                    callback(std::nullopt);
                }
            });
        });
}
