/*
 * Polls an HTTP address for queued push messages and hands them to subscribers. The constructor
 * loads the token; Subscribe passes it to the new handler and starts the polling thread once, if
 * both an address and a token exist. That thread repeats PollOnce, which fetches a reply, parses
 * it with ParseReply and delivers the messages. _mutex guards the stop flag and the start of the
 * thread; the destructor sets the flag, wakes the thread and joins it.
 */
#include "platform/messaging/DesktopMessaging.h"

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "platform/KeptId.h"

namespace platform {

DesktopMessaging::DesktopMessaging(DesktopMessagingSettings settings) : _settings(std::move(settings)) {
    _token = KeptId(_settings.dataFolder + "/" + TokenFile, 64);
    if (_token.empty()) engine::Logger::Error("push messages: no registration token could be kept");
}

DesktopMessaging::~DesktopMessaging() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // The join waits for a poll in flight, so shutdown can last as long as that request;
    // afterwards the polling thread no longer uses the members about to be destroyed.
    if (_poller.joinable()) _poller.join();
}

std::uint64_t DesktopMessaging::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    if (onToken && !_token.empty()) onToken(_token);
    std::uint64_t id = _subscribers.Add(std::move(onToken), std::move(onMessage));
    std::lock_guard lock(_mutex);
    if (!_poller.joinable() && !_settings.url.empty() && !_token.empty() && !_stopping) {
        _http = std::make_unique<engine::HttpClient>();
        _poller = std::thread([this] { PollLoop(); });
    }
    return id;
}

void DesktopMessaging::Unsubscribe(std::uint64_t id) {
    _subscribers.Remove(id);
}

void DesktopMessaging::PollLoop() {
    auto period = std::chrono::duration<double>(_settings.pollSeconds);
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        // Released during the poll so that a message handler may call Subscribe, which takes the
        // same mutex.
        lock.unlock();
        PollOnce();
        lock.lock();
        // The predicate is tested before sleeping, so a stop requested during the poll ends the
        // loop without another wait.
        _wake.wait_for(lock, period, [this] { return _stopping; });
    }
}

void DesktopMessaging::PollOnce() {
    engine::HttpRequest request;
    request.Url = _settings.url + (_settings.url.find('?') == std::string::npos ? "?" : "&") +
                  "token=" + engine::HttpClient::UrlEncode(_token);
    request.TimeoutMs = _settings.timeoutMs;
    request.MaxBodyBytes = 1024 * 1024;
    std::promise<engine::HttpResponse> reply;
    auto answered = reply.get_future();
    _http->Send(std::move(request),
                [&reply](engine::HttpResponse response) { reply.set_value(std::move(response)); });
    // Blocks until the callback has set the reply, which is why the callback can hold the local
    // promise by reference.
    engine::HttpResponse response = answered.get();
    if (!response.Ok() || response.Status / 100 != 2) return;
    int skipped = 0;
    auto messages = ParseReply(response.Body, &skipped);
    if (!messages) {
        engine::Logger::Warn("push messages: the poll reply is not a JSON array; ignored");
        return;
    }
    if (skipped) engine::Logger::Warn("push messages: " + std::to_string(skipped) + " entries skipped");
    for (const auto& message : *messages) _subscribers.DeliverMessage(message);
}

std::optional<std::vector<PushMessage>> DesktopMessaging::ParseReply(const std::string& body, int* skipped) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_array()) return std::nullopt;
    std::vector<PushMessage> messages;
    int bad = 0;
    for (const auto& item : json) {
        if (!item.is_object() || !item.contains("data") || !item["data"].is_object()) {
            ++bad;
            continue;
        }
        PushMessage message;
        bool ok = true;
        for (const auto& [key, value] : item["data"].items()) {
            if (!value.is_string())
                ok = false;
            else
                message.data[key] = value.get<std::string>();
        }
        // A null "from" makes the entry bad, whereas a null "notification" counts as absent.
        if (auto it = item.find("from"); it != item.end()) {
            if (it->is_string())
                message.from = it->get<std::string>();
            else
                ok = false;
        }
        if (auto it = item.find("notification"); it != item.end() && !it->is_null()) {
            if (!it->is_object()) {
                ok = false;
            } else {
                PushNotification shown;
                // The comma expression assigns only after the string check has passed; converting
                // a number to a string would throw.
                if (auto t = it->find("title"); t != it->end())
                    ok = ok && t->is_string() && (shown.title = *t, true);
                if (auto b = it->find("body"); b != it->end())
                    ok = ok && b->is_string() && (shown.body = *b, true);
                message.notification = shown;
            }
        }
        // One wrong field drops the whole entry: [{"data":{"a":"1"}},{"data":{"a":1}},5] gives one
        // message and a count of 2.
        if (!ok) {
            ++bad;
            continue;
        }
        messages.push_back(std::move(message));
    }
    if (skipped) *skipped = bad;
    return messages;
}

}  // namespace platform
