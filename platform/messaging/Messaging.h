// platform/messaging/Messaging.h: the push-message service as the game sees it: a registration token and the
// messages sent to it. Handlers run on the service's own thread; the game posts what touches its state to
// the main thread. Every member is safe from any thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The part the system shows by itself; a message that has one is not the app's to handle.
struct PushNotification {
    std::string title;
    std::string body;
};

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
    std::optional<PushNotification> notification;
};

class Messaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    virtual ~Messaging() = default;

    // Each call adds handlers; the token handler hears the current token soon after. The id removes both.
    virtual std::uint64_t Subscribe(TokenHandler onToken, MessageHandler onMessage) = 0;
    virtual void Unsubscribe(std::uint64_t id) = 0;

    // The service in use; none until one is installed (the game then receives nothing).
    static void Install(std::shared_ptr<Messaging> messaging);
    static std::shared_ptr<Messaging> Current();
};

// The subscribers of an implementation; a delivery calls those present when it began.
class MessagingSubscribers {
public:
    std::uint64_t Add(Messaging::TokenHandler onToken, Messaging::MessageHandler onMessage);
    void Remove(std::uint64_t id);
    std::size_t Count() const;
    void DeliverToken(const std::string& token) const;
    void DeliverMessage(const PushMessage& message) const;

private:
    struct Entry {
        std::uint64_t id;
        Messaging::TokenHandler onToken;
        Messaging::MessageHandler onMessage;
    };
    std::map<std::uint64_t, Entry> Snapshot() const;

    mutable std::mutex _mutex;
    std::map<std::uint64_t, Entry> _entries;
    std::uint64_t _next = 0;
};

}  // namespace platform
