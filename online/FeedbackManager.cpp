/*
 * Gathers what a feedback needs and sends it as one post. SendFeedbackRequest merges extra facts
 * into the record, adds the type and screenshot addresses, and has NetWorkParam build the body
 * together with the saved statistics. Tokens and uploads go through FeedbackNetWorkTool, so a
 * caller gets a token, uploads its pictures and then passes their addresses to the send.
 */
#include "online/FeedbackManager.h"

#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/StatusUtil.h"
#include "online/FeedbackNetWorkTool.h"
#include "online/NetWorkParam.h"
#include "online/NetworkUtil.h"
#include "online/UserInfoManager.h"

nlohmann::ordered_json FeedbackManager::StatisticsRecord() {
    // The statistics keep their record saved as it changes; it is read back by field name.
    UserInfoManager::Instance();
    // Unreadable text gives a discarded value instead of an exception, and the next line turns
    // that, like any non-object, into an empty record.
    auto record = nlohmann::ordered_json::parse(StatusUtil::UserInfoData(), nullptr, false);
    return record.is_object() ? record : nlohmann::ordered_json::object();
}

nlohmann::ordered_json FeedbackManager::DefaultFacts() {
    auto stats = StatisticsRecord();
    // Tests for the key first, so a missing statistic is sent as 0 and no key is added to the
    // record.
    auto value = [&stats](const char* key) {
        return stats.contains(key) ? stats[key] : nlohmann::ordered_json(0);
    };
    nlohmann::ordered_json facts = nlohmann::ordered_json::object();
    facts["last_open_time"] = value("last_open_time");
    // The names sent differ from the stored ones here and on the next line, so neither side can be
    // renamed alone.
    facts["continuous_login"] = value("continuous_login_days");
    facts["max_continuous"] = value("max_continuous_login_days");
    facts["lt_login_days"] = value("lt_login_days");
    facts["lastVersion"] = StatusUtil::UpdateFromVersion();
    return facts;
}

void FeedbackManager::RequestToken(std::function<void(bool success, const std::string& token)> callback) {
    FeedbackNetWorkTool::RequestToken([callback](const std::string& token, const std::string& expiry) {
        if (!callback) return;
        // A token without an expiry counts as a failure, and the token is then withheld from the
        // caller.
        if (!token.empty() && !expiry.empty())
            callback(true, token);
        else
            callback(false, "");
    });
}

void FeedbackManager::GetAttachUrl(const std::string& token, const std::string& path,
                                   std::function<void(bool success, const std::string& url)> callback) {
    // Answers directly, before the call returns, with no request made.
    if (path.empty()) {
        if (callback) callback(false, "");
        return;
    }
    Upload(token, path, std::move(callback));
}

void FeedbackManager::Upload(const std::string& token, const std::string& path,
                             std::function<void(bool success, const std::string& url)> callback) {
    FeedbackNetWorkTool::UploadAttach(token, path, std::move(callback));
}

void FeedbackManager::SendFeedbackRequest(FeedbackData record,
                                          std::optional<std::vector<std::string>> addresses,
                                          std::optional<nlohmann::ordered_json> facts,
                                          std::function<void(bool)> callback) {
    // Given facts replace the defaults and are not merged with them: an empty object sends none of
    // the five, while a missing or non-object value brings them all.
    nlohmann::ordered_json extra = facts && facts->is_object() ? *facts : DefaultFacts();
    // A fact with the same key as one already in the record overwrites it.
    for (const auto& [key, value] : extra.items()) record.otherInfo[key] = value;
    // Written after the merge so that no fact can replace it; a RateUs entry sends 0 and a
    // Feedback entry 1.
    record.otherInfo["feedback_type"] = static_cast<std::int32_t>(record.entry);
    // Replaces whatever imgUrl the record arrived with, so addresses must come in through the
    // argument.
    record.imgUrl = addresses ? *addresses : std::vector<std::string>();
    auto body = NetWorkParam::FeedBackParam(record, StatisticsRecord());
    NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
        GameConfig::FEEDBACK_URL, std::move(body),
        [callback](std::shared_ptr<NetworkUtil::ResponseData> reply) {
            // A null reply counts as a failure. Only the flag is carried over to the main thread.
            bool ok = reply && reply->result;
            Loom::QueueOnMainThread([callback, ok] {
                if (callback) callback(ok);
            });
        });
}
