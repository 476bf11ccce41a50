// platform/messaging/ScriptedMessaging.h: the test double of the push-message service: a fixed token, and
// messages delivered on the calling thread when the test sends them.
#pragma once
#include "platform/messaging/Messaging.h"

namespace platform {

class ScriptedMessaging : public Messaging {
public:
    std::string token = "scripted-push-token";

    std::uint64_t Subscribe(TokenHandler onToken, MessageHandler onMessage) override;
    void Unsubscribe(std::uint64_t id) override;

    // Hands `message` to every subscriber, as the service's thread would.
    void Deliver(const PushMessage& message) const;
    std::size_t Subscribers() const { return _subscribers.Count(); }

private:
    MessagingSubscribers _subscribers;
};

}  // namespace platform
