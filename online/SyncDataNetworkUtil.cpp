/*
 * Carries the account requests to the backend and their outcomes back to the caller. A request
 * first waits for the session headers, then goes out through NetworkUtil with a response type that
 * says how the reply is parsed, and the outcome is queued with Loom so that the caller's callback
 * runs on the main thread. A reply pointer may be null; apart from the upload of local data, which
 * hands the pointer on, that case is folded into false or status 0. The push token report differs:
 * it starts from a messaging subscription and has no caller to answer.
 */
#include "online/SyncDataNetworkUtil.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ads/AnalyticService.h"
#include "ads/FirebaseUtil.h"
#include "core/BrynLog.h"
#include "core/LanguageService.h"
#include "core/Loom.h"
#include "core/StatusUtil.h"
#include "online/FaceBookLoginService.h"
#include "online/NetInfoService.h"
#include "platform/messaging/Messaging.h"

namespace {
constexpr const char* Tag = "SyncDataNetworkUtil";
constexpr const char* ExtInfoTag = "UploadUserExtInfo ";

// Joins without a separator. The path constants start without a slash, so the domain name has to
// end with one.
std::string Url(const char* path) {
    return NetworkUtil::DomainName() + path;
}

// Sends once the session headers are known.
template <class F>
void WithHeaders(F send) {
    // `send` is moved into the closure because the headers may arrive after the calling method has
    // returned; whatever a request needs must therefore be captured by value.
    NetInfoService::Instance().GetRequestHeaderAsyn(
        [send = std::move(send)](const NetworkUtil::HeaderMap& headers) { send(headers); });
}
}  // namespace

void SyncDataNetworkUtil::RemoteResponseData::FromJson(const nlohmann::json& json) {
    ResponseData::FromJson(json);
    ReadField(json, "code", code);
    ReadField(json, "message", message);
    auto it = json.find("payload");
    // Returning here keeps the default record made by the member's initializer, so a reply without
    // the key still yields a record.
    if (it == json.end()) return;
    // An explicit null clears the default record. RequestServerData then reports success with a
    // null record, so its callers must test the pointer even when the flag is true.
    payload = it->is_null() ? nullptr : std::make_shared<PlayerSyncData>(PlayerSyncData::FromJson(*it));
}

// A name other than the two tested falls through to Google. BindForm chooses in the same way, and
// the two must stay in step, or one provider's fields would go to another's address.
std::string SyncDataNetworkUtil::BindUrl(const std::string& providerName) {
    if (providerName == "Apple") return Url(AppleBindUrl);
    if (providerName == "Facebook") return Url(FBBindUrl);
    return Url(GoogleBindUrl);
}

// The account id travels as "uid" for Apple and Facebook but as "idToken" for Google, where it is
// the proof itself. The access token is used for Facebook alone, while Apple's proofs are read
// from the persisted state.
engine::HttpFormBody SyncDataNetworkUtil::BindForm(const std::string& accountId,
                                                   const std::string& providerName,
                                                   const std::string& facebookAccessToken) {
    if (providerName == "Apple")
        return {{{"uid", accountId},
                 {"name", "test"},
                 {"identityToken", StatusUtil::AppleIdToken()},
                 {"authorizationCode", StatusUtil::AppleAuthorizationCode()}}};
    if (providerName == "Facebook")
        return {
            {{"uid", accountId}, {"name", "test"}, {"avatar", "test"}, {"accessToken", facebookAccessToken}}};
    return {{{"idToken", accountId}}};
}

void SyncDataNetworkUtil::BindingToken(const std::string& accountId, const std::string& providerName,
                                       BindCallback callback) {
    // The backend trusts only what it can check: Facebook's access token, not the session token.
    engine::HttpFormBody form =
        BindForm(accountId, providerName, FaceBookLoginService::Instance().AccessToken());
    // The address and form are fixed before the wait for the headers, so the tokens sent are those
    // held at the time of the call.
    std::string url = BindUrl(providerName);
    WithHeaders(
        [url, form = std::move(form), callback = std::move(callback)](const NetworkUtil::HeaderMap& h) {
            NetworkUtil::SendPostRequest<BindingTokenResponseData>(
                url, form, h, [callback](std::shared_ptr<BindingTokenResponseData> reply) {
                    // The callback and the shared reply are captured by value, which keeps both
                    // alive after the network handler has returned.
                    Loom::QueueOnMainThread([callback, reply] {
                        if (!callback) return;
                        if (reply) {
                            callback(reply->result, reply->eCode);
                        } else {
                            // Without a reply there is no status to pass on, so 0 stands for it.
                            callback(false, 0);
                        }
                    });
                });
        });
}

void SyncDataNetworkUtil::RequestServerData(DataCallback callback) {
    WithHeaders([callback = std::move(callback)](const NetworkUtil::HeaderMap& h) {
        NetworkUtil::SendGetRequest<RemoteResponseData>(
            Url(GetDataUrl), h, [callback](std::shared_ptr<RemoteResponseData> reply) {
                Loom::QueueOnMainThread([callback, reply] {
                    if (!callback) return;
                    // A refused request and a missing reply both give a null record; the status
                    // tells them apart, since only a missing reply forces it to 0.
                    if (reply && reply->result) {
                        callback(true, reply->payload, reply->eCode);
                    } else {
                        callback(false, nullptr, reply ? reply->eCode : 0);
                    }
                });
            });
    });
}

void SyncDataNetworkUtil::SendLocalDataToServer(
    const std::string&, const std::string& json,
    std::function<void(std::shared_ptr<ReportDataResponseData>)> callback) {
    BrynLog::StaticLog(Tag, "send data：{0}", json);
    WithHeaders([json, callback = std::move(callback)](const NetworkUtil::HeaderMap& h) {
        NetworkUtil::SendPostRequest<ReportDataResponseData>(
            Url(ReportDataUrl), json, h, [callback](std::shared_ptr<ReportDataResponseData> reply) {
                Loom::QueueOnMainThread([callback, reply] {
                    // The reply is passed on as it came, null included, so the callback has to
                    // check the pointer before reading the result.
                    if (callback) callback(reply);
                });
            });
    });
}

void SyncDataNetworkUtil::DeleteUser(std::function<void(bool)> callback) {
    WithHeaders([callback = std::move(callback)](const NetworkUtil::HeaderMap& h) {
        NetworkUtil::SendDeleteRequest<DeleteUserResponseData>(
            Url(DeleteUserUrl), h, [callback](std::shared_ptr<DeleteUserResponseData> reply) {
                Loom::QueueOnMainThread([callback, reply] {
                    // A missing reply counts as a failed deletion.
                    if (callback) callback(reply && reply->result);
                });
            });
    });
}

void SyncDataNetworkUtil::UnbindAccount(std::function<void(bool)> callback) {
    // The account token is copied into the form now; a change to the stored token while the
    // headers are pending does not alter this request.
    engine::HttpFormBody form{{{"token", StatusUtil::AccountToken()}}};
    WithHeaders([form = std::move(form), callback = std::move(callback)](const NetworkUtil::HeaderMap& h) {
        NetworkUtil::SendPostRequest<UnbindResponseData>(
            Url(UnbindUrl), form, h, [callback](std::shared_ptr<UnbindResponseData> reply) {
                Loom::QueueOnMainThread([callback, reply] {
                    if (callback) callback(reply && reply->result);
                });
            });
    });
}

// Tries the TZ variable, then the target of /etc/localtime, then the first line of /etc/timezone,
// and settles for "UTC". With TZ set to ":Europe/Berlin" the leading colon is dropped and
// "Europe/Berlin" is returned.
std::string SyncDataNetworkUtil::TimeZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        return *tz == ':' ? std::string(tz + 1) : std::string(tz);
    std::error_code ec;
    // The error_code overload keeps a missing file, or one that is no symbolic link, from
    // throwing; the search then moves on to the next source.
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        std::string path = target.string();
        // "zoneinfo/" is 9 characters long, so "/usr/share/zoneinfo/Europe/Berlin" gives
        // "Europe/Berlin".
        if (auto at = path.find("zoneinfo/"); at != std::string::npos) return path.substr(at + 9);
    }
    std::ifstream in("/etc/timezone");
    std::string name;
    if (in && std::getline(in, name) && !name.empty()) return name;
    return "UTC";
}

void SyncDataNetworkUtil::UploadUserExtInfo() {
    BrynLog::StaticLog(ExtInfoTag, "Start");
    auto messaging = platform::Messaging::Current();
    if (!messaging) {
        BrynLog::StaticLog(ExtInfoTag, "no push token: {0}", std::string("no messaging service"));
        return;
    }
    // The first token heard starts the report; the subscription ends on the main thread.
    auto id = std::make_shared<std::uint64_t>(0);
    // Shared with the handler, which is built before Subscribe returns the number that Unsubscribe
    // needs; hence `id` lives on the heap too.
    auto started = std::make_shared<std::atomic<bool>>(false);
    *id = messaging->Subscribe(
        [id, started, messaging](const std::string& token) {
            // The exchange is atomic, so when several tokens arrive, even on different threads,
            // one of them alone gets past this line.
            if (started->exchange(true)) return;
            Loom::QueueOnMainThread([id, messaging, token] {
                messaging->Unsubscribe(*id);
                nlohmann::ordered_json body{
                    {"apple_push_token", "test"},
                    {"firebase_push_token", token},
                    {"firebase_id", Qarn_Firebase::FirebaseUtil::Instance().UserPseudoId()},
                    {"timezone", TimeZoneName()},
                    {"language", LanguageService::Instance().SwitchLanguage()}};
                WithHeaders([body](const NetworkUtil::HeaderMap& h) {
                    NetworkUtil::SendPostRequest<UploadUserExtInfoResponseData>(
                        Url(UploadUserExtInfoUrl), body, h,
                        [](std::shared_ptr<UploadUserExtInfoResponseData> reply) {
                            if (!reply) return;
                            Loom::QueueOnMainThread([reply] {
                                BrynLog::StaticLog(ExtInfoTag, reply->result ? "successd" : "failed");
                            });
                        });
                });
                // Analytics gets the token without waiting for the backend's answer, so "End" in
                // the log marks the hand-over and says nothing about the upload's success.
                AnalyticService::Instance().GetDeviceToken(token);
                BrynLog::StaticLog(ExtInfoTag, "End");
            });
        },
        [](const platform::PushMessage&) {});
}
