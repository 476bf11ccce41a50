/*
 * Plays back scripted outcomes through the same fetch, activate and read steps as a real service,
 * without network or files. Fetched values wait in _fetched until activation merges them into the
 * active ones. The mutex guards the script, values and records, and is released before a
 * completion runs, because that completion runs inside the call and may read the service again.
 */
#include "platform/firebase/ScriptedFirebase.h"

namespace platform {

void ScriptedFirebase::ScriptFetch(FetchScript script) {
    std::lock_guard lock(_mutex);
    // The script stays in force for later fetches until it is replaced.
    _script = std::move(script);
}

void ScriptedFirebase::SetActiveValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(_mutex);
    // Bypasses the fetch steps: the last fetch status and any values awaiting activation are left
    // as they were.
    _values.active = std::move(values);
}

void ScriptedFirebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    done(dependencyStatus);
}

void ScriptedFirebase::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(_mutex);
    _values.defaults = std::move(defaults);
}

void ScriptedFirebase::FetchAsync(std::function<void(TaskEnd)> done) {
    TaskEnd end;
    {
        std::lock_guard lock(_mutex);
        ++_fetches;
        end = _script.end;
        // The task end and the status are independent, so a fetch can complete and still leave
        // Failure behind.
        _lastFetch = _script.status;
        // Copied rather than moved, so that a repeated fetch brings the same values again. Any
        // other status leaves earlier fetched values waiting.
        if (_script.status == LastFetchStatus::Success) _fetched = _script.values;
    }
    done(end);
}

LastFetchStatus ScriptedFirebase::LastFetch() const {
    std::lock_guard lock(_mutex);
    return _lastFetch;
}

void ScriptedFirebase::ActivateAsync(std::function<void(bool)> done) {
    bool activated = false;
    {
        std::lock_guard lock(_mutex);
        // With activationWorks false the fetched values stay put, and a later activation can still
        // take them.
        if (activationWorks && _fetched) {
            // Merges key by key: active a=1, b=2 with fetched b=3 leaves a=1, b=3. DesktopFirebase
            // replaces the whole map instead.
            for (auto& [k, v] : *_fetched) _values.active[k] = v;
            _fetched.reset();
            activated = true;
        }
    }
    done(activated);
}

RemoteValue ScriptedFirebase::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.Get(key);
}

std::map<std::string, std::string> ScriptedFirebase::AllValues() const {
    std::lock_guard lock(_mutex);
    return _values.All();
}

void ScriptedFirebase::GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done) {
    done(instanceId);
}

void ScriptedFirebase::CrashLog(const std::string& line) {
    std::lock_guard lock(_mutex);
    // The prefix tells the three kinds of call apart in one list, which keeps their order across
    // kinds.
    _crash.push_back("log:" + line);
}
void ScriptedFirebase::CrashRecordException(const std::string& what) {
    std::lock_guard lock(_mutex);
    _crash.push_back("exception:" + what);
}
void ScriptedFirebase::CrashSetUserId(const std::string& id) {
    std::lock_guard lock(_mutex);
    _crash.push_back("userId:" + id);
}

int ScriptedFirebase::Fetches() const {
    std::lock_guard lock(_mutex);
    return _fetches;
}
std::vector<std::string> ScriptedFirebase::CrashLines() const {
    std::lock_guard lock(_mutex);
    return _crash;
}

}  // namespace platform
