/*
 * Talks to the file service in two steps: RequestToken obtains an upload token, and UploadAttach
 * sends one file with it. Address and key come from the settings and are held in function statics
 * for the rest of the run. Replies are parsed into small records, and the results are handed to
 * the caller on the main thread, with empty strings standing for failure. The two requests are
 * signed with different keys.
 */
#include "online/FeedbackNetWorkTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/BrynLog.h"
#include "core/Loom.h"
#include "core/PlatformUtil.h"
#include "core/Settings.h"
#include "core/Util.h"
#include "online/NetInfoService.h"

namespace {
// A missing setting and one that is not a string both read as empty text.
std::string SettingText(const char* key) {
    auto section = Settings::Section("FeedbackNetWorkTool");
    auto it = section.find(key);
    return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void FeedbackNetWorkTool::GetTokenResponseData::FromJson(const nlohmann::json& json) {
    NetworkUtil::RequireObject(json);
    // Without a "data" object the fields keep their empty strings.
    if (auto it = json.find("data"); it != json.end() && it->is_object()) {
        ReadField(*it, "token", data.token);
        ReadField(*it, "date_expired", data.date_expired);
    }
}

void FeedbackNetWorkTool::UploadAttachResponseData::FromJson(const nlohmann::json& json) {
    NetworkUtil::RequireObject(json);
    if (auto it = json.find("data"); it != json.end() && it->is_object()) ReadField(*it, "url", data.url);
}

std::string& FeedbackNetWorkTool::BaseUrl() {
    // Runs once, on first use. The slash lets paths be appended directly: "host/files" becomes
    // "host/files/" and then "host/files/api/v1/token". An empty setting stays empty.
    static std::string url = [] {
        std::string u = SettingText("URL");
        if (!u.empty() && u.back() != '/') u += '/';
        return u;
    }();
    return url;
}

std::string& FeedbackNetWorkTool::API_KEY() {
    static std::string key = SettingText("API_KEY");
    return key;
}

void FeedbackNetWorkTool::RequestToken(
    std::function<void(const std::string& token, const std::string& expiry)> callback) {
    std::string uuid = PlatformUtil::GetUUIDInKeychain();
    std::string package = NetInfoService::PackageName();
    engine::HttpFormBody form;
    // The signature hashes device id, key and package name in exactly this order; another order
    // gives a different hash.
    form.Fields = {
        {"uid", uuid}, {"signature", Util::CalculateMD5Hash(uuid + API_KEY() + package)}, {"pkg", package}};
    NetworkUtil::SendPostRequest<GetTokenResponseData>(
        REQUEST_TOKEN_URL(), std::move(form), [callback](std::shared_ptr<GetTokenResponseData> record) {
            // The task shares ownership of the record, which keeps it alive until the main thread
            // has read it.
            Loom::QueueOnMainThread([callback, record] {
                if (!callback) return;
                // A null record and a refused request look the same to the caller.
                if (record && record->result)
                    callback(record->data.token, record->data.date_expired);
                else
                    callback("", "");
            });
        });
}

void FeedbackNetWorkTool::UploadAttach(const std::string& token, const std::string& path,
                                       std::function<void(bool success, const std::string& url)> callback) {
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        BrynLog::StaticLog("FeedbackNetWorkTool", "no file to upload at {0}", path);
        // Called directly rather than queued, so the caller is answered before this function
        // returns.
        if (callback) callback(false, "");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file into memory, so its size is also the memory the upload takes.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that fails to open leaves the stream neither good nor at its end. An empty file
    // passes and is uploaded with no bytes.
    if (!in.good() && !in.eof()) {
        BrynLog::StaticLog("FeedbackNetWorkTool", "the file {0} could not be read", path);
        if (callback) callback(false, "");
        return;
    }
    engine::HttpMultipartBody body;
    // Only the last part of the path is sent as the file name, not the device's folders.
    body.Parts.push_back({"file", std::move(bytes), std::filesystem::path(path).filename().string(), ""});
    body.Parts.push_back({"token", token, "", ""});
    // Signed with the token and the key from NetworkUtil, not with API_KEY.
    body.Parts.push_back({"md5", Util::CalculateMD5Hash(token + NetworkUtil::MD5Key()), "", ""});
    NetworkUtil::SendPostRequest<UploadAttachResponseData>(
        UPLOAD_FEEDBACK_URL(), std::move(body), [callback](std::shared_ptr<UploadAttachResponseData> record) {
            Loom::QueueOnMainThread([callback, record] {
                if (!callback) return;
                if (record && record->result)
                    callback(true, record->data.url);
                else
                    callback(false, "");
            });
        });
}
