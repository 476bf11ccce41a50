// platform/firebase/Firebase.h: the remote-configuration and crash-report service as the game sees it: a
// dependency check, remote values (in-app defaults, fetch, activate, typed values), the analytics instance id
// and crash reports. Completions run on worker threads; every member is safe from any thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };
const char* DependencyStatusName(DependencyStatus status);

// How a fetch task ended, and what the last fetch left behind.
enum class TaskEnd { Completed, Cancelled, Faulted };
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

// One remote value as text; the typed reads throw std::invalid_argument when the text is not of the type.
class RemoteValue {
public:
    RemoteValue() = default;
    explicit RemoteValue(std::string text) : _text(std::move(text)), _present(true) {}
    bool Present() const { return _present; }
    const std::string& StringValue() const { return _text; }
    // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off", any case; the empty text is false.
    bool BooleanValue() const;
    long long LongValue() const;
    double DoubleValue() const;

private:
    std::string _text;
    bool _present = false;
};

// The in-app defaults and the active values, as both implementations keep them; not locked.
struct RemoteValueStore {
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
    RemoteValue Get(const std::string& key) const;
    std::map<std::string, std::string> All() const;
};

class Firebase {
public:
    virtual ~Firebase() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;

    // Remote values: the in-app defaults answer until fetched values are activated.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    virtual void FetchAsync(std::function<void(TaskEnd)> done) = 0;
    virtual LastFetchStatus LastFetch() const = 0;
    // Makes the last fetched values the active ones; false when nothing could be activated.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // Every key with its active (or default) text.
    virtual std::map<std::string, std::string> AllValues() const = 0;

    // The analytics instance id; nothing when it could not be had.
    virtual void GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done) = 0;

    virtual void CrashLog(const std::string& line) = 0;
    virtual void CrashRecordException(const std::string& what) = 0;
    virtual void CrashSetUserId(const std::string& id) = 0;

    // The service in use; none until one is installed (the game then keeps Firebase unready).
    static void Install(std::shared_ptr<Firebase> firebase);
    static std::shared_ptr<Firebase> Current();
};

}  // namespace platform
