/*
 * Wraps the Firebase services for the game. InitSDK checks the dependencies and, on the main
 * thread, either marks the wrapper ready and opens the event gate or closes the gate for good.
 * Once ready, the defaults are set and a fetch runs, whose outcome is raised as a success or
 * failure event. Push messages, the instance id and crash reports use the same platform object,
 * and _mutex guards the id because it may be read from other threads.
 */
#include "ads/FirebaseUtil.h"

#include <system_error>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/Loom.h"
#include "platform/analytics/Analytics.h"

namespace Qarn_Firebase {

namespace {
constexpr const char* Tag = "FirebaseDebug";

// The error number an exception carries; 0 for those that carry none.
std::string ErrorNumber(const std::exception& ex) {
    // Looks at the real type behind the reference, so a system_error passed as a plain exception
    // still gives its code.
    if (auto* system = dynamic_cast<const std::system_error*>(&ex))
        return std::to_string(system->code().value());
    return "0";
}
}  // namespace

FirebaseUtil::~FirebaseUtil() {
    // The handlers are taken off before the object goes; _messaging is null when InitMessage never
    // subscribed.
    if (_messaging) _messaging->Unsubscribe(_messagingId);
}

std::string FirebaseUtil::UserPseudoId() const {
    std::lock_guard lock(_mutex);
    return _userPseudoId;
}

void FirebaseUtil::InitSDK() {
    // The one way out for a failed start, used by both failure paths below. Closing the gate
    // returns the names of the events still waiting, and each is logged as lost.
    auto unready = [](platform::DependencyStatus status) {
        BrynLog::StaticLog(Tag, "Could not resolve all Firebase dependencies: {0}",
                           platform::DependencyStatusName(status));
        for (const auto& name : FirebaseUtil::Instance()._events.Close())
            BrynLog::StaticLog(Tag, "Log Event Failed, SDK is not Init. Event Name:{0}", name);
    };
    auto firebase = platform::Firebase::Current();
    // Without a Firebase object no reply would ever come, so the gate is closed right away instead
    // of holding events for the whole run.
    if (!firebase) return unready(platform::DependencyStatus::UnavailableOther);
    firebase->CheckAndFixDependenciesAsync([unready](platform::DependencyStatus status) {
        // The reply may come on a worker thread, while isInit belongs to the main thread.
        Loom::QueueOnMainThread([status, unready] {
            if (status != platform::DependencyStatus::Available) return unready(status);
            auto& util = FirebaseUtil::Instance();
            // The order matters: the flag is set before the event, so handlers already find the
            // wrapper ready, and the gate opens last, so waiting events go out after the handlers
            // have run.
            util.isInit = true;
            FirebaseInitSuccessCallBack.Raise();
            util.InitUserPseudoId();
            BrynLog::StaticLog(Tag, "SDK Init Succeed");
            util._events.Open();
        });
    });
}

void FirebaseUtil::InitDefaultValuesAndFetch(const std::map<std::string, std::string>& defaults) {
    auto firebase = platform::Firebase::Current();
    if (!firebase) return;
    // Set before the fetch starts, so the service has a value for these keys while the fetch runs
    // or if it fails.
    firebase->SetDefaults(defaults);
    firebase->FetchAsync([](platform::TaskEnd end) { FetchComplete(end); });
    BrynLog::StaticLog(Tag, "Remote Config Set");
}

// The way the task ended only chooses the log line. Which event is raised depends on the status
// the service keeps of its last fetch.
void FirebaseUtil::FetchComplete(platform::TaskEnd end) {
    auto firebase = platform::Firebase::Current();
    if (!firebase) return;
    if (end == platform::TaskEnd::Cancelled)
        BrynLog::StaticLog(Tag, "Remote Cofig Fetch Cancel");
    else if (end == platform::TaskEnd::Faulted)
        BrynLog::StaticLog(Tag, "Remote Cofig Fetch Fe");
    else
        BrynLog::StaticLog(Tag, "Remote Cofig Fetch Succeed");
    switch (firebase->LastFetch()) {
        case platform::LastFetchStatus::Success:
            // Success is announced only once the values are active, so a reader called on it sees them.
            firebase->ActivateAsync([firebase](bool activated) {
                if (!activated) {
                    BrynLog::StaticLog(Tag, "Remote Cofig Activate Failed");
                    // Fetched values that were not activated cannot be read, so listeners are told
                    // the fetch failed.
                    RemoteConfigFetchFailedCallBack.Raise();
                    return;
                }
                BrynLog::StaticLog(Tag, "Remote Cofig Fetch Saved in Local");
                for (const auto& [key, value] : firebase->AllValues())
                    BrynLog::StaticLog(Tag, "Remote Cofig Key:{0}  Value:{1}", key, value);
                RemoteConfigFetchSuccessCallBack.Raise();
            });
            break;
        case platform::LastFetchStatus::Failure:
            RemoteConfigFetchFailedCallBack.Raise();
            break;
        // No outcome yet, so neither event is raised.
        case platform::LastFetchStatus::Pending:
            break;
    }
}

platform::RemoteValue FirebaseUtil::RemoteValueOf(const std::string& key) {
    auto firebase = platform::Firebase::Current();
    return firebase ? firebase->GetValue(key) : platform::RemoteValue();
}

void FirebaseUtil::LogRead(const std::string& key, const char* type, const std::string& value) {
    BrynLog::StaticLog("RemoteConfig", "Key:{0} Type:{1} Value:{2}", key, type, value);
}

void FirebaseUtil::InitMessage(bool haveNotificationLimits) {
    // Returns before _messageSet is touched, so a later call with the permission granted can still
    // subscribe.
    if (!haveNotificationLimits) {
        BrynLog::StaticLog(Tag, "Don't have the Message Limit");
        return;
    }
    // Handlers are added once per run, so a second call cannot deliver a message twice.
    if (_messageSet) return;
    _messageSet = true;
    _messaging = platform::Messaging::Current();
    if (_messaging)
        _messagingId = _messaging->Subscribe(
            [](const std::string&) { BrynLog::StaticLog(Tag, "Received Registration Token"); },
            [](const platform::PushMessage& message) {
                BrynLog::StaticLog(Tag, "Revice the Message:{0}", message.from);
                MessageReceiveSuccessCallBack.Raise(message.from, message);
            });
    BrynLog::StaticLog(Tag, "Message Set");
}

void FirebaseUtil::InitUserPseudoId() {
    auto firebase = platform::Firebase::Current();
    if (!firebase) return;
    // The reply may be empty; then the stored id stays as it was and crash reports get no user id
    // from here.
    firebase->GetAnalyticsInstanceIdAsync([firebase](std::optional<std::string> id) {
        if (!id) {
            BrynLog::StaticLog(Tag, "UserPseudoId Get Faild");
            return;
        }
        Loom::QueueOnMainThread([firebase, id = *id] {
            {
                auto& util = FirebaseUtil::Instance();
                // The inner block frees the lock before the log and crash calls, so UserPseudoId()
                // is not held up by them.
                std::lock_guard lock(util._mutex);
                util._userPseudoId = id;
            }
            BrynLog::StaticLog(Tag, "UserPseudoId:{0}", id);
            firebase->CrashSetUserId(id);
        });
    });
}

void FirebaseUtil::LogEvent(const std::string& eventName, const ParamMap& eventDic) {
    // Converted now and captured by value, as the gate may run the lambda long after the caller's
    // map is gone.
    auto params = AnalyticService::FirebaseParameters(eventDic);
    bool passed = _events.Pass(eventName, [eventName, params] {
        if (auto analytics = platform::analytics::Services::Current().firebase)
            analytics->LogEvent(eventName, params);
    });
    // Pass gives false once the gate is closed; an event that is merely waiting is not logged as
    // failed.
    if (!passed) BrynLog::StaticLog(Tag, "Log Event Failed, SDK is not Init. Event Name:{0}", eventName);
}

// Adds one level of nested error to both lines. An outer error "save failed" without a code,
// around a system_error with code 5 and text "disk full", gives "save failed Inner:disk full" and
// "0 Inner:5".
void FirebaseUtil::LogException(const std::exception& ex) {
    auto firebase = platform::Firebase::Current();
    if (!isInit || !firebase) return;
    std::string message = ex.what();
    std::string number = ErrorNumber(ex);
    try {
        // Does nothing when no error is nested inside. A nested one that is not a std::exception
        // is swallowed below and leaves both lines as they are.
        std::rethrow_if_nested(ex);
    } catch (const std::exception& inner) {
        message += std::string(" Inner:") + inner.what();
        number += " Inner:" + ErrorNumber(inner);
    } catch (...) {
    }
    firebase->CrashLog(message);
    firebase->CrashLog(number);
    // The record carries the outer text alone; the nested part is found in the two lines logged
    // before it.
    firebase->CrashRecordException(ex.what());
}

}  // namespace Qarn_Firebase
