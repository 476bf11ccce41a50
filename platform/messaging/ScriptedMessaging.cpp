/*
 * Calls the token handler before moving it into the subscriber list, while it still holds its
 * target; the other methods forward to that list.
 */
#include "platform/messaging/ScriptedMessaging.h"

namespace platform {

std::uint64_t ScriptedMessaging::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
    if (onToken) onToken(token);
    return _subscribers.Add(std::move(onToken), std::move(onMessage));
}

void ScriptedMessaging::Unsubscribe(std::uint64_t id) {
    _subscribers.Remove(id);
}

void ScriptedMessaging::Deliver(const PushMessage& message) const {
    _subscribers.DeliverMessage(message);
}

}  // namespace platform
