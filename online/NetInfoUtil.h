// online/NetInfoUtil.h: the registration request that gives the device its backend session token.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "online/NetworkUtil.h"

class NetInfoUtil {
public:
    // The backend base address followed by "api/user/register".
    static std::string RegisterUrl();

    struct GetTokenResponseData : NetworkUtil::ResponseData {
        std::string token;
        std::int32_t id = 0;
        std::int32_t device_id = 0;
        std::string project_code;
        std::string package_name;
        std::int32_t game_id = 0;
        std::int32_t platform = 0;
        std::string version;
        void FromJson(const nlohmann::json& json) override;
    };

    // POSTs the form {"package_name"} with `headers`; the callback runs on the main thread with the token of
    // a successful reply, or nothing.
    static void RequestToken(NetworkUtil::HeaderMap headers,
                             std::function<void(std::optional<std::string>)> callback);
};
