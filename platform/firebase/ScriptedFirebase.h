// platform/firebase/ScriptedFirebase.h: the test double of the remote-configuration service. The dependency
// status, how a fetch ends, what it brings and whether activation works are scripted; completions run at once
// on the calling thread; crash lines and calls are recorded.
#pragma once
#include <mutex>
#include <vector>

#include "platform/firebase/Firebase.h"

namespace platform {

class ScriptedFirebase : public Firebase {
public:
    struct FetchScript {
        TaskEnd end = TaskEnd::Completed;
        LastFetchStatus status = LastFetchStatus::Success;
        std::map<std::string, std::string> values;
    };

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool activationWorks = true;
    std::optional<std::string> instanceId = std::string("0123456789abcdef0123456789abcdef");

    // What the next fetch ends with, and brings when it succeeds.
    void ScriptFetch(FetchScript script);
    // Values as if fetched and activated before the game starts.
    void SetActiveValues(std::map<std::string, std::string> values);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(std::map<std::string, std::string> defaults) override;
    void FetchAsync(std::function<void(TaskEnd)> done) override;
    LastFetchStatus LastFetch() const override;
    void ActivateAsync(std::function<void(bool)> done) override;
    RemoteValue GetValue(const std::string& key) const override;
    std::map<std::string, std::string> AllValues() const override;
    void GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done) override;
    void CrashLog(const std::string& line) override;
    void CrashRecordException(const std::string& what) override;
    void CrashSetUserId(const std::string& id) override;

    int Fetches() const;
    std::vector<std::string> CrashLines() const;

private:
    mutable std::mutex _mutex;
    FetchScript _script;
    RemoteValueStore _values;
    std::optional<std::map<std::string, std::string>> _fetched;
    LastFetchStatus _lastFetch = LastFetchStatus::Pending;
    int _fetches = 0;
    std::vector<std::string> _crash;
};

}  // namespace platform
