/*
 * Handles data-only push messages in two steps: DealMessage takes the message on the messaging
 * thread and posts a copy to the main thread, where SolveMessage does the work. The campaign
 * report comes first and does not depend on the message type, then an upgrade message opens its
 * address. Whatever throws on the way ends in a log line.
 */
#include "ads/FirebasePushService.h"

#include <charconv>
#include <regex>
#include <stdexcept>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/Loom.h"
#include "platform/links/LinkOpener.h"

namespace {
constexpr const char* Tag = "FirebaseMessage";

std::string Field(const platform::PushMessage& e, const char* key) {
    auto it = e.data.find(key);
    return it == e.data.end() ? std::string() : it->second;
}
}  // namespace

void FirebasePushService::DealMessage(const std::string&, const platform::PushMessage& e) {
    BrynLog::StaticLog(Tag, "Revice the Message:{0}", e.data.size());
    // Messages that carry a notification part stop here; only pure data goes on.
    if (e.notification) return;
    // The lambda holds its own copy, since the caller's message need not outlive this call.
    Loom::QueueOnMainThread([e] { FirebasePushService::Instance().SolveMessage(e); });
}

void FirebasePushService::SolveMessage(const platform::PushMessage& e) {
    try {
        std::string taskId = Field(e, "taskId");
        std::string sTaskId = Field(e, "sTaskId");
        // Both ids are needed; with just one of them nothing is reported, but the type is still
        // handled.
        if (!taskId.empty() && !sTaskId.empty()) {
            ParamMap params;
            params.Add("taskId", ParamValue(taskId));
            params.Add("sTaskId", ParamValue(sTaskId));
            AnalyticService::Instance().LogEvent("Notification_click", params);
            AnalyticService::Instance().LogEventToActivityServer("Notification_click", params);
        }
        std::string type = Field(e, "type");
        if (type.empty()) return;
        // "Upgrade" and "1" pass; "Daily", "0" and "7" end here, while "upgrade" throws and is
        // logged below.
        if (ParseMessageType(type) != FireBaseMessageType::Upgrade) return;
        std::string address = Field(e, "params");
        if (address.empty() || !IsUrl(address)) return;
        if (!platform::LinkOpener::Current()->Open(address))
            throw std::runtime_error("the address could not be opened: " + address);
    } catch (const std::exception& ex) {
        BrynLog::StaticLog(Tag, "other err: {0}", ex.what());
    }
}

bool FirebasePushService::IsUrl(const std::string& text) {
    try {
        // Compiled once. The whole text must match, so a host without a dot or with a port number
        // is refused.
        static const std::regex address(R"((http|https)://([\w-]+\.)+[\w-]+(/[\w\- ./?%&=]*)?)");
        return std::regex_match(text, address);
    } catch (const std::exception&) {
        return false;
    }
}

FireBaseMessageType FirebasePushService::ParseMessageType(const std::string& text) {
    if (text == "Daily") return FireBaseMessageType::Daily;
    if (text == "Upgrade") return FireBaseMessageType::Upgrade;
    int number = 0;
    // from_chars takes no leading plus, so it is skipped: "+1" reads as 1, a lone "+" fails.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, number);
    // Text left over after the digits is an error too: "1x" throws instead of counting as 1.
    if (ec != std::errc() || p != end)
        throw std::invalid_argument("Requested value '" + text + "' was not found in FireBaseMessageType");
    return static_cast<FireBaseMessageType>(number);
}
