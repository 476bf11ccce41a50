// ads/FirebaseUtil.h: the game's wrapper of the remote-configuration service (platform/firebase): start,
// defaults and fetch, typed values, instance id, crash reports. Service completions arrive on worker threads;
// what touches game state is posted to the main thread.
#pragma once
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "ads/FirebaseConfig.h"
#include "ads/ServiceGate.h"
#include "core/BrynSingleton.h"
#include "core/StaticEvent.h"
#include "core/Util.h"
#include "engine/core/Format.h"
#include "platform/firebase/Firebase.h"
#include "platform/messaging/Messaging.h"

namespace Qarn_Firebase {

class FirebaseUtil : public BrynSingleton<FirebaseUtil> {
public:
    ~FirebaseUtil();
    static inline StaticEvent<> FirebaseInitSuccessCallBack;
    // Raised on a worker thread once fetched values are active.
    static inline StaticEvent<> RemoteConfigFetchSuccessCallBack;
    static inline StaticEvent<> RemoteConfigFetchFailedCallBack;
    // Raised on the messaging thread with the sender and the message.
    static inline StaticEvent<const std::string&, const platform::PushMessage&> MessageReceiveSuccessCallBack;

    // Main thread.
    bool isInit = false;
    std::string UserPseudoId() const;

    void InitSDK();
    void InitDefaultValuesAndFetch(const std::map<std::string, std::string>& defaults);
    // Worker thread: the end of the fetch task.
    static void FetchComplete(platform::TaskEnd end);
    // The remote value of `key` as T (bool, std::string, int64, int32, double or float), else the key's
    // default.
    template <class T>
    static T GetRemoteConfigValue(const std::string& key);
    // Subscribes to the token and the messages once per run; a second call adds no handlers.
    void InitMessage(bool haveNotificationLimits);
    void InitUserPseudoId();
    // Events wait until Firebase is ready and are dropped (logged) once it will not be in this run.
    void LogEvent(const std::string& eventName, const ParamMap& eventDic);
    // Two crash-report lines (the message, the error number) and the error itself; only once ready.
    void LogException(const std::exception& ex);

    // The name of a type as the read log shows it.
    template <class T>
    static const char* TypeName();

private:
    static platform::RemoteValue RemoteValueOf(const std::string& key);
    static void LogRead(const std::string& key, const char* type, const std::string& value);
    template <class T>
    static T DefaultOf(const std::string& key);

    mutable std::mutex _mutex;
    std::string _userPseudoId;
    bool _messageSet = false;
    std::shared_ptr<platform::Messaging> _messaging;
    std::uint64_t _messagingId = 0;
    ServiceGate _events;
};

template <class T>
const char* FirebaseUtil::TypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, std::string>) return "string";
    if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
    if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
    if constexpr (std::is_same_v<T, double>) return "double";
    if constexpr (std::is_same_v<T, float>) return "float";
    return "unknown";
}

template <class T>
T FirebaseUtil::DefaultOf(const std::string& key) {
    const ParamValue* boxed = FirebaseConfig::RemoteConfigDefaultDic().Find(key);
    if (!boxed) return T{};
    return std::visit(
        [](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, T>)
                return v;
            else if constexpr (std::is_arithmetic_v<V> && std::is_arithmetic_v<T>)
                return static_cast<T>(v);
            else
                return T{};
        },
        *boxed);
}

template <class T>
T FirebaseUtil::GetRemoteConfigValue(const std::string& key) {
    platform::RemoteValue remote = RemoteValueOf(key);
    T value{};
    bool converted = false;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            value = remote.BooleanValue();
            converted = remote.Present();
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = remote.StringValue();
            converted = remote.Present();
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            value = remote.LongValue();
            converted = true;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            value = static_cast<std::int32_t>(remote.LongValue());
            converted = true;
        } else if constexpr (std::is_same_v<T, double>) {
            value = remote.DoubleValue();
            converted = true;
        } else if constexpr (std::is_same_v<T, float>) {
            value = static_cast<float>(remote.DoubleValue());
            converted = true;
        }
    } catch (const std::exception&) {
        converted = false;
    }
    if (!converted) value = DefaultOf<T>(key);
    if constexpr (std::is_same_v<T, std::string>)
        LogRead(key, TypeName<T>(), value);
    else
        LogRead(key, TypeName<T>(), engine::Format("{0}", value));
    return value;
}

}  // namespace Qarn_Firebase
