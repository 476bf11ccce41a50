/*
 * Turns a configured address and a data folder into remote values, an instance id and a crash log.
 * A fetch parses the response on the HTTP client's side, lays the local override file over it and
 * parks the result in _fetched; readers see it once ActivateAsync moves it into the active map.
 * One mutex guards that shared state as well as the id and crash files. Completions are called
 * with the mutex released, so a callback may call back into the service.
 */
#include "platform/firebase/DesktopFirebase.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "platform/KeptId.h"

namespace platform {

namespace {
// Nothing when the file cannot be opened; an empty file gives empty text, which ParseDocument then
// refuses.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

DesktopFirebase::DesktopFirebase(DesktopFirebaseSettings settings) : _settings(std::move(settings)) {}

void DesktopFirebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    bool available = _settings.dependenciesAvailable;
    // The flag is copied into the task, so this task never touches the object and need not keep it
    // alive, unlike the other asynchronous calls here.
    engine::HttpClient::Shared().RunOnWorker([available, done = std::move(done)] {
        done(available ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void DesktopFirebase::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(_mutex);
    // Replaces the whole set: a default from an earlier call is gone unless it is passed again.
    _values.defaults = std::move(defaults);
}

std::optional<std::map<std::string, std::string>> DesktopFirebase::ParseDocument(const std::string& text) {
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested on the next line.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    // The JSON type is lost here: {"a": "5", "b": 5, "c": true} gives the texts 5, 5 and true. The
    // typed reads of RemoteValue recover it later.
    for (const auto& [key, value] : json.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

void DesktopFirebase::FetchAsync(std::function<void(TaskEnd)> done) {
    engine::HttpRequest request;
    request.Url = _settings.url;
    request.TimeoutMs = _settings.timeoutMs;
    // Capturing self keeps the object alive until the answer arrives. shared_from_this throws when
    // no shared_ptr owns the object.
    engine::HttpClient::Shared().Send(std::move(request), [this, self = shared_from_this(),
                                                           done = std::move(done)](engine::HttpResponse r) {
        std::optional<std::map<std::string, std::string>> values;
        // An error page is not parsed even if its body is a JSON object; values stays empty and
        // the fetch counts as failed.
        if (r.Ok() && r.Status >= 200 && r.Status < 300) values = ParseDocument(r.Body);
        if (!values) engine::Logger::Warn("remote config: no document at the configured address");
        Fetched(std::move(values));
        done(LastFetch() == LastFetchStatus::Success ? TaskEnd::Completed : TaskEnd::Faulted);
    });
}

void DesktopFirebase::Fetched(std::optional<std::map<std::string, std::string>> values) {
    // The override file is read anew after each successful fetch, and before the lock is taken so
    // that readers do not wait on the disk. It does not stand in for a fetch that failed.
    if (values) {
        std::string path = _settings.dataFolder + "/" + OverrideFile;
        if (auto text = ReadFile(path)) {
            if (auto local = ParseDocument(*text)) {
                // Served a=1, b=2 with local b=3, c=4 ends as a=1, b=3, c=4: local keys replace or
                // add, and none are removed.
                for (auto& [k, v] : *local) (*values)[k] = v;
            } else {
                engine::Logger::Warn("remote config: " + path + " is not a JSON object; ignored");
            }
        }
    }
    std::lock_guard lock(_mutex);
    _lastFetch = values ? LastFetchStatus::Success : LastFetchStatus::Failure;
    // A failed fetch leaves values from an earlier one waiting, so they can still be activated.
    if (values) _fetched = std::move(values);
}

LastFetchStatus DesktopFirebase::LastFetch() const {
    std::lock_guard lock(_mutex);
    return _lastFetch;
}

void DesktopFirebase::ActivateAsync(std::function<void(bool)> done) {
    engine::HttpClient::Shared().RunOnWorker([this, self = shared_from_this(), done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(_mutex);
            if (_fetched) {
                // The active map is replaced, not merged: a key missing from the new document
                // falls back to its default.
                _values.active = std::move(*_fetched);
                // Moving the map out leaves the optional engaged, so without the reset a second
                // activation would install the moved-from map and report true.
                _fetched.reset();
                activated = true;
            }
        }
        done(activated);
    });
}

RemoteValue DesktopFirebase::GetValue(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.Get(key);
}

std::map<std::string, std::string> DesktopFirebase::AllValues() const {
    std::lock_guard lock(_mutex);
    return _values.All();
}

void DesktopFirebase::GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done) {
    engine::HttpClient::Shared().RunOnWorker([this, self = shared_from_this(), done = std::move(done)] {
        std::optional<std::string> id;
        {
            // Held across the file access so that simultaneous requests take turns with the id
            // file.
            std::lock_guard lock(_mutex);
            std::string kept = KeptId(_settings.dataFolder + "/" + InstanceIdFile, 32);
            if (!kept.empty()) id = kept;
        }
        done(id);
    });
}

void DesktopFirebase::CrashLine(const char* kind, const std::string& text) {
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // The ordered type keeps time, kind, text in that order. Milliseconds become fractional
    // seconds, 1500 giving 1.5, and dump escapes line breaks, so a multi-line text still takes one
    // line of the file.
    nlohmann::ordered_json line = {{"time", now / 1000.0}, {"kind", kind}, {"text", text}};
    std::lock_guard lock(_mutex);
    std::error_code ec;
    // This overload reports through ec instead of throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(_settings.dataFolder, ec);
    std::ofstream out(_settings.dataFolder + "/" + CrashFile, std::ios::binary | std::ios::app);
    out << line.dump() << "\n";
}

void DesktopFirebase::CrashLog(const std::string& line) {
    CrashLine("log", line);
}
void DesktopFirebase::CrashRecordException(const std::string& what) {
    CrashLine("exception", what);
}
void DesktopFirebase::CrashSetUserId(const std::string& id) {
    CrashLine("userId", id);
}

}  // namespace platform
