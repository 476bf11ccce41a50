// online/FeedbackNetWorkTool.h: the file service that stores feedback screenshots: an upload token signed
// with the device id, then one signed multipart upload per file, answered with the stored file's address.
#pragma once
#include <functional>
#include <string>

#include "online/NetworkUtil.h"

class FeedbackNetWorkTool {
public:
    struct GetTokenResponseData : NetworkUtil::ResponseData {
        struct Data {
            std::string token;
            std::string date_expired;
        } data;
        void FromJson(const nlohmann::json& json) override;
    };
    struct UploadAttachResponseData : NetworkUtil::ResponseData {
        struct Data {
            std::string url;
        } data;
        void FromJson(const nlohmann::json& json) override;
    };

    // The service's base address (ends in "/") and its 16-hex-digit key: settings "FeedbackNetWorkTool"
    // "URL" and "API_KEY", read on first use; tests may change them. The key is never logged.
    static std::string& BaseUrl();
    static std::string& API_KEY();
    static std::string REQUEST_TOKEN_URL() { return BaseUrl() + "api/v1/token"; }
    static std::string UPLOAD_FEEDBACK_URL() { return BaseUrl() + "api/v1/uploadFeedBackFile"; }

    // Main-thread callback with the token and its expiry, both empty on any failure.
    static void RequestToken(
        std::function<void(const std::string& token, const std::string& expiry)> callback);
    // Main-thread callback; a path that names no regular file fails at once, without a request.
    static void UploadAttach(const std::string& token, const std::string& path,
                             std::function<void(bool success, const std::string& url)> callback);

    FeedbackNetWorkTool() = delete;
};
