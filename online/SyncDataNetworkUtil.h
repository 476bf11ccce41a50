// online/SyncDataNetworkUtil.h: the backend's account endpoints: binding a provider account to the session,
// the progress record's download and upload, account deletion and unbinding, and the device's id report.
// Every call carries the session headers; every callback runs once, on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "online/NetworkUtil.h"
#include "online/PlayerSyncData.h"

class SyncDataNetworkUtil {
public:
    static constexpr const char* AppleBindUrl = "api/user/bindApple";
    static constexpr const char* FBBindUrl = "api/user/bindFacebook";
    static constexpr const char* GoogleBindUrl = "api/user/bindGoogle";
    static constexpr const char* GetDataUrl = "api/accountData/v2";
    static constexpr const char* ReportDataUrl = "api/accountData/v2";
    static constexpr const char* UnbindUrl = "api/user/unbind";
    static constexpr const char* DeleteUserUrl = "api/user";
    static constexpr const char* UploadUserExtInfoUrl = "api/user/extInfo";

    struct BindingTokenResponseData : NetworkUtil::ResponseData {};
    struct UnbindResponseData : NetworkUtil::ResponseData {};
    struct ReportDataResponseData : NetworkUtil::ResponseData {};
    struct DeleteUserResponseData : NetworkUtil::ResponseData {};
    struct UploadUserExtInfoResponseData : NetworkUtil::ResponseData {};
    struct RemoteResponseData : NetworkUtil::ResponseData {
        std::int32_t code = 0;
        std::string message;
        // A default record when the key is missing, none when it holds null.
        std::shared_ptr<PlayerSyncData> payload = std::make_shared<PlayerSyncData>();
        void FromJson(const nlohmann::json& json) override;
    };

    using BindCallback = std::function<void(bool success, std::int32_t status)>;
    using DataCallback =
        std::function<void(bool success, std::shared_ptr<PlayerSyncData> record, std::int32_t status)>;

    // `accountId`: the Facebook or Apple user id, or for "Google" the ID token. Facebook's proof is the
    // access token its sign-in service holds; Apple's the stored identity token. Nothing of the form is
    // logged.
    static void BindingToken(const std::string& accountId, const std::string& providerName,
                             BindCallback callback);
    // (true, record, status) for a 2xx reply; (false, nothing, status) otherwise, status 0 without a reply.
    static void RequestServerData(DataCallback callback);
    static void SendLocalDataToServer(const std::string& accountId, const std::string& json,
                                      std::function<void(std::shared_ptr<ReportDataResponseData>)> callback);
    static void DeleteUser(std::function<void(bool)> callback);
    static void UnbindAccount(std::function<void(bool)> callback);
    // The push token, analytics id, time zone and language, once the push token is known. Main thread.
    static void UploadUserExtInfo();

    // The body a bind request sends, by provider name.
    static engine::HttpFormBody BindForm(const std::string& accountId, const std::string& providerName,
                                         const std::string& sessionToken);
    static std::string BindUrl(const std::string& providerName);
    // The standard name of the device's time zone ("Europe/Berlin"; "UTC" when none is known).
    static std::string TimeZoneName();

    SyncDataNetworkUtil() = delete;
};
