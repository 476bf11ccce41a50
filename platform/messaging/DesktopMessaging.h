// platform/messaging/DesktopMessaging.h: push messages on a desktop. The registration token is random per
// install and kept in "push_token.txt" of the data folder. When an address is set, a thread of its own asks
// it every few seconds (GET <url>?token=<token>) for the messages queued for the token: a JSON array of
// {"from", "data": {text: text}, "notification": {"title", "body"}} ("from" and "notification" optional).
// An empty address turns polling off.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/messaging/Messaging.h"

namespace engine {
class HttpClient;
}

namespace platform {

struct DesktopMessagingSettings {
    std::string dataFolder;
    std::string url;
    double pollSeconds = 1;
    long long timeoutMs = 5000;
};

class DesktopMessaging : public Messaging {
public:
    static constexpr const char* TokenFile = "push_token.txt";

    explicit DesktopMessaging(DesktopMessagingSettings settings);
    ~DesktopMessaging() override;
    DesktopMessaging(const DesktopMessaging&) = delete;
    DesktopMessaging& operator=(const DesktopMessaging&) = delete;

    // The token handler runs at once on the calling thread; messages arrive on the polling thread, which
    // the first subscription starts.
    std::uint64_t Subscribe(TokenHandler onToken, MessageHandler onMessage) override;
    void Unsubscribe(std::uint64_t id) override;

    const std::string& Token() const { return _token; }

    // The messages of one poll reply; entries that are not messages are skipped and counted in `skipped`.
    // Nothing when the reply is not a JSON array.
    static std::optional<std::vector<PushMessage>> ParseReply(const std::string& body,
                                                              int* skipped = nullptr);

private:
    void PollLoop();
    void PollOnce();

    DesktopMessagingSettings _settings;
    std::string _token;
    MessagingSubscribers _subscribers;
    std::unique_ptr<engine::HttpClient> _http;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _poller;
};

}  // namespace platform
