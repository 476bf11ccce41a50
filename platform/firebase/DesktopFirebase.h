// platform/firebase/DesktopFirebase.h: the remote-configuration service on a desktop. A fetch GETs the JSON
// object at the configured address; "remote_config.json" in the data folder, when present, wins over the
// served values key by key; no answer (or not an object) is a failed fetch. The instance id is random per
// install and kept in the data folder; crash reports are JSON lines in "crash_reports.jsonl" there.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/firebase/Firebase.h"

namespace platform {

struct DesktopFirebaseSettings {
    std::string dataFolder;
    std::string url;                    // the remote-config document
    bool dependenciesAvailable = true;  // false: the dependency check fails, as on a device without them
    long long timeoutMs = 10000;
};

// Made through std::make_shared: completions keep the service alive.
class DesktopFirebase : public Firebase, public std::enable_shared_from_this<DesktopFirebase> {
public:
    static constexpr const char* OverrideFile = "remote_config.json";
    static constexpr const char* InstanceIdFile = "firebase_instance_id.txt";
    static constexpr const char* CrashFile = "crash_reports.jsonl";

    explicit DesktopFirebase(DesktopFirebaseSettings settings);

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

    // The text form of a served value: a JSON text as it is, anything else as compact JSON. Nothing for a
    // document that is not a JSON object.
    static std::optional<std::map<std::string, std::string>> ParseDocument(const std::string& text);

private:
    void Fetched(std::optional<std::map<std::string, std::string>> values);
    void CrashLine(const char* kind, const std::string& text);

    DesktopFirebaseSettings _settings;
    mutable std::mutex _mutex;
    RemoteValueStore _values;
    std::optional<std::map<std::string, std::string>> _fetched;
    LastFetchStatus _lastFetch = LastFetchStatus::Pending;
};

}  // namespace platform
