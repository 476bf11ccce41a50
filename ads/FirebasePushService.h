// ads/FirebasePushService.h: data-only push messages that reach the running app: a campaign message is
// reported to analytics and to the backend's activity events, an upgrade message opens its address.
#pragma once
#include <optional>
#include <string>

#include "core/BrynSingleton.h"
#include "platform/messaging/Messaging.h"

enum class FireBaseMessageType { Daily = 0, Upgrade = 1 };

class FirebasePushService : public BrynSingleton<FirebasePushService> {
public:
    // Messaging thread: counts the message and posts its handling to the main thread.
    void DealMessage(const std::string& sender, const platform::PushMessage& e);
    // Main thread: one data-only message.
    void SolveMessage(const platform::PushMessage& e);
    // An http or https address of dotted word groups with an optional path of word characters, hyphens,
    // blanks, dots, slashes, "?", "%", "&" and "=".
    static bool IsUrl(const std::string& text);
    // By name, case as written, or by number; any other number is a type of its own. Throws on anything else.
    static FireBaseMessageType ParseMessageType(const std::string& text);
};
