/*
 * Stands in for five analytics services on a desktop by appending each call as a JSON line to a
 * per-service log in the data folder. The ThinkingAnalytics part goes further: events and user
 * properties also go into a pending file, which a background thread posts to the server in batches
 * and trims after each accepted batch. That file is the queue itself, so records left unsent are
 * picked up by a later run. One mutex guards the file, the account id and the super properties,
 * and it is released during network calls. Sending starts with StartThinkingAnalytics, but records
 * may be queued before it.
 */
#include "platform/analytics/DesktopAnalytics.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "platform/KeptId.h"

namespace platform::analytics {

namespace {
std::string Folder(const DesktopAnalyticsSettings& settings) {
    return settings.dataFolder + "/analytics";
}

// A file that can't be opened gives an empty list, so a queue that was never written reads as an
// empty one.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Writes a sibling file and renames it over the target, so a process that stops midway leaves the
// old content in place. The inner block closes the stream before the rename; a failed rename is
// not reported and keeps the old file.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines) out << l << "\n";
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
}
}  // namespace

EventLog::EventLog(const DesktopAnalyticsSettings& settings, std::string service)
    : _folder(Folder(settings)), _service(std::move(service)), _maxBytes(settings.maxFileBytes) {}

std::string EventLog::Path() const {
    return _folder + "/" + _service + ".jsonl";
}

double EventLog::Now() {
    using namespace std::chrono;
    // Dividing by 1000.0 keeps the milliseconds: a count of 1700000000123 becomes 1700000000.123.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
}

void EventLog::Write(const std::string& kind, const std::string& name, const Params& parameters) {
    nlohmann::ordered_json line = {{"time", Now()},
                                   {"service", _service},
                                   {"kind", kind},
                                   {"name", name},
                                   {"parameters", parameters.is_object() ? parameters : Params::object()}};
    std::string text = line.dump() + "\n";
    std::lock_guard lock(_mutex);
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    auto size = std::filesystem::file_size(Path(), ec);
    // A missing file sets the error code, so the first write skips the rename. With a limit of
    // 1000 bytes, a 950-byte file and a 60-byte line make 1010, so the file becomes the ".1" file,
    // replacing the previous one, and the line opens a new file. A sum of exactly 1000 still fits.
    if (!ec && size + text.size() > _maxBytes)
        std::filesystem::rename(Path(), _folder + "/" + _service + ".1.jsonl", ec);
    std::ofstream out(Path(), std::ios::binary | std::ios::app);
    out << text;
}

DesktopAdjust::DesktopAdjust(const DesktopAnalyticsSettings& settings)
    : _folder(Folder(settings)), _log(settings, "adjust") {}

void DesktopAdjust::Start(AdjustConfig config) {
    _config = std::move(config);
    _log.Write("start", _config.production ? "production" : "sandbox", Params::object());
    _adId = KeptId(_folder + "/adjust_google_ad_id.txt", 32);
    bool first = false;
    std::string adid = KeptId(_folder + "/adjust_adid.txt", 32, &first);
    // One attribution per install: it changes once, on the first start.
    if (!first || !_config.attributionChanged) return;
    AdjustAttribution attribution;
    attribution.trackerName = "Organic";
    attribution.trackerToken = RandomHex(6);
    attribution.network = "Organic";
    attribution.adid = adid;
    // The callback and the attribution are captured by value, so the worker needs nothing from
    // this object. The caller gets its answer on another thread.
    engine::HttpClient::Shared().RunOnWorker(
        [changed = _config.attributionChanged, attribution] { changed(attribution); });
}

void DesktopAdjust::TrackEvent(const AdjustEvent& event) {
    Params parameters = Params::object();
    for (const auto& [k, v] : event.callbackParameters) parameters[k] = v;
    // Set after the callback parameters, so the event's own revenue and currency replace
    // parameters with those names.
    if (event.revenue) {
        parameters["revenue"] = *event.revenue;
        parameters["currency"] = event.currency;
    }
    _log.Write("event", event.token, parameters);
    // Called directly on the caller's thread, unlike the attribution and ad id answers, which come
    // from a worker.
    if (_config.eventSuccess) _config.eventSuccess(event.token);
}

void DesktopAdjust::GetGoogleAdId(std::function<void(const std::string&)> done) {
    engine::HttpClient::Shared().RunOnWorker([id = _adId, done = std::move(done)] { done(id); });
}

void DesktopAdjust::SetPushToken(const std::string& token) {
    _log.Write("pushToken", "", Params{{"token", token}});
}

void DesktopAdjust::TrackAdRevenue(const AdjustAdRevenue& revenue) {
    _log.Write("adRevenue", revenue.source,
               Params{{"revenue", revenue.revenue},
                      {"currency", revenue.currency},
                      {"network", revenue.network},
                      {"adUnit", revenue.adUnit},
                      {"placement", revenue.placement}});
}

void DesktopEngineAnalytics::CustomEvent(const std::string& name, const Params& parameters) {
    _log.Write("event", name, parameters);
}

void DesktopFirebaseAnalytics::LogEvent(const std::string& name, const Params& parameters) {
    _log.Write("event", name, parameters);
}

// shared_from_this needs the object to be owned by a shared_ptr, as DesktopServices makes it. The
// captured pointer keeps it alive until both posts have run.
void DesktopFacebook::Init(std::function<void()> done) {
    // Posted twice: the inner post runs in the queue phase of the next frame.
    engine::World::Current().Post([self = shared_from_this(), done = std::move(done)]() mutable {
        engine::World::Current().Post([self, done = std::move(done)] {
            {
                // The lock ends before the callback is called, so the callback can ask
                // IsInitialized without blocking on the same mutex, and it gets true.
                std::lock_guard lock(self->_mutex);
                self->_ready = true;
            }
            self->_log.Write("init", "", Params::object());
            if (done) done();
        });
    });
}

bool DesktopFacebook::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _ready;
}

void DesktopFacebook::ActivateApp() {
    _log.Write("activateApp", "", Params::object());
}

void DesktopFacebook::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                  const Params& parameters) {
    Params p = parameters.is_object() ? parameters : Params::object();
    // The float is widened to a double, so 0.1f is logged as 0.10000000149011612.
    if (valueToSum) p["_valueToSum"] = *valueToSum;
    _log.Write("appEvent", name, p);
}

DesktopThinkingAnalytics::DesktopThinkingAnalytics(const DesktopAnalyticsSettings& settings)
    : _settings(settings), _log(settings, "thinkinganalytics") {
    _distinctId = KeptId(Folder(settings) + "/" + DistinctIdFile, 32, &_newInstall);
}

namespace {
// The senders running, so that the process's exit stops them while the shared HTTP client still exists.
// Never destroyed: the exit handler reads them after other statics are gone.
std::mutex& SendersMutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::set<DesktopThinkingAnalytics*>& Senders() {
    static auto* s = new std::set<DesktopThinkingAnalytics*>();
    return *s;
}
}  // namespace

// Leaves the set of senders first, then joins the thread, which uses this object's members until
// it ends.
DesktopThinkingAnalytics::~DesktopThinkingAnalytics() {
    {
        std::lock_guard lock(SendersMutex());
        Senders().erase(this);
    }
    StopSender();
}

void DesktopThinkingAnalytics::StopSender() {
    {
        // The flag changes under the mutex so that the sender can't miss it between testing its
        // wait condition and going to sleep. The join comes after the lock is released, because
        // the sender needs the mutex to leave its loop. A request in progress is waited for.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_sender.joinable()) _sender.join();
}

void DesktopThinkingAnalytics::StopAllSenders() {
    std::set<DesktopThinkingAnalytics*> running;
    {
        std::lock_guard lock(SendersMutex());
        // Only the swap is done under the lock; joining can take as long as a request, and a
        // second call finds an empty set.
        running.swap(Senders());
    }
    for (auto* sender : running) sender->StopSender();
}

std::string DesktopThinkingAnalytics::PendingPath() const {
    return Folder(_settings) + "/" + PendingFile;
}

void DesktopThinkingAnalytics::StartThinkingAnalytics(const std::string& appId,
                                                      const std::string& serverUrl) {
    std::lock_guard lock(_mutex);
    // A second call while the sender exists changes nothing, not even the app id or the address.
    if (_sender.joinable()) return;
    _appId = appId;
    _serverUrl = serverUrl;
    // SendBatch appends "sync" directly, so the address must end in a slash.
    if (!_serverUrl.empty() && _serverUrl.back() != '/') _serverUrl += '/';
    _log.Write("start", "", Params::object());
    // The installed services outlive the process's statics, so the sender is stopped at exit by a handler
    // registered after the shared HTTP client exists: it runs before the client is destroyed, never
    // leaving the sender to post through a destroyed client.
    engine::HttpClient::Shared();
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(&DesktopThinkingAnalytics::StopAllSenders); });
    {
        // Taken while the object's own mutex is held. The stopping code releases the senders'
        // mutex before it takes an object's, so the two can't deadlock.
        std::lock_guard senders(SendersMutex());
        Senders().insert(this);
    }
    // The app id and address are set before the thread is created and stay unchanged while it
    // runs, so SendBatch reads them without the lock.
    _sender = std::thread([this] { SendLoop(); });
}

void DesktopThinkingAnalytics::EnableAutoTrack() {
    if (_newInstall) Track("ta_app_install", Params::object());
    Track("ta_app_start", Params::object());
}

void DesktopThinkingAnalytics::Queue(nlohmann::ordered_json record) {
    {
        std::lock_guard lock(_mutex);
        // The account id is fixed when the record is queued: records written before Login keep
        // only the distinct id.
        if (!_accountId.empty()) record["#account_id"] = _accountId;
        record["#distinct_id"] = _distinctId;
        std::error_code ec;
        std::filesystem::create_directories(Folder(_settings), ec);
        std::ofstream out(PendingPath(), std::ios::binary | std::ios::app);
        out << record.dump() << "\n";
    }
    // The stream is closed by the end of the block, so the woken sender finds the complete line in
    // the file.
    _wake.notify_all();
}

void DesktopThinkingAnalytics::Track(const std::string& name, const Params& properties) {
    Params all;
    {
        // Copies under the lock and releases it, since Queue locks the same mutex again.
        std::lock_guard lock(_mutex);
        all = _super;
    }
    if (properties.is_object())
        for (const auto& [k, v] : properties.items()) all[k] = v;
    _log.Write("track", name, all);
    Queue({{"#type", "track"}, {"#event_name", name}, {"#time", EventLog::Now()}, {"properties", all}});
}

void DesktopThinkingAnalytics::SetSuperProperties(const Params& properties) {
    _log.Write("superProperties", "", properties);
    std::lock_guard lock(_mutex);
    // Merges into the existing super properties: keys not named here keep their values, and
    // anything but an object is ignored.
    if (properties.is_object())
        for (const auto& [k, v] : properties.items()) _super[k] = v;
}

void DesktopThinkingAnalytics::UserSet(const Params& properties) {
    _log.Write("userSet", "", properties);
    Queue({{"#type", "user_set"}, {"#time", EventLog::Now()}, {"properties", properties}});
}

void DesktopThinkingAnalytics::Login(const std::string& accountId) {
    _log.Write("login", "", Params{{"accountId", accountId}});
    std::lock_guard lock(_mutex);
    _accountId = accountId;
}

std::size_t DesktopThinkingAnalytics::Unsent() const {
    std::lock_guard lock(_mutex);
    // Counts a batch being sent as well, since its lines leave the file only after the server
    // accepts them.
    return ReadLines(PendingPath()).size();
}

bool DesktopThinkingAnalytics::SendBatch(const std::vector<std::string>& lines) {
    nlohmann::ordered_json body = {{"#app_id", _appId}, {"data", nlohmann::ordered_json::array()}};
    for (const auto& l : lines) {
        auto record = nlohmann::ordered_json::parse(l, nullptr, false);
        // An unreadable line is left out of the request but still counts as part of the batch, so
        // it is removed with it and can't block the queue.
        if (!record.is_discarded()) body["data"].push_back(std::move(record));
    }
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Post;
    request.Url = _serverUrl + "sync";
    request.Body = engine::HttpRawBody{body.dump(), "application/json; charset=utf-8"};
    request.TimeoutMs = _settings.timeoutMs;
    // Shared with the callback, so the promise outlives this function if the callback is still
    // returning when the wait ends.
    auto answered = std::make_shared<std::promise<bool>>();
    auto done = answered->get_future();
    engine::HttpClient::Shared().Send(std::move(request), [answered](engine::HttpResponse r) {
        answered->set_value(r.Ok() && r.Status >= 200 && r.Status < 300);
    });
    // Blocks the sender thread until the answer arrives, so only one batch is under way at a time.
    // Must be called without the mutex.
    return done.get();
}

void DesktopThinkingAnalytics::SendLoop() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        auto lines = ReadLines(PendingPath());
        if (lines.empty()) {
            _wake.wait(lock, [this] { return _stopping || !ReadLines(PendingPath()).empty(); });
            continue;
        }
        if (lines.size() > _settings.batchSize) lines.resize(_settings.batchSize);
        // Lets other threads queue events while the request runs.
        lock.unlock();
        bool sent = SendBatch(lines);
        lock.lock();
        if (sent) {
            // Events queued meanwhile were appended after the batch, so the batch is the file's head.
            auto now = ReadLines(PendingPath());
            // With 50 lines pending, a batch of 20 and 5 queued meanwhile, 55 are read, 20 erased
            // and 35 kept. The minimum keeps the range valid if the file has become shorter.
            now.erase(now.begin(),
                      now.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), now.size())));
            WriteLines(PendingPath(), now);
        } else {
            // The batch stays in the file for the next try. New events don't shorten this pause;
            // only stopping does.
            _wake.wait_for(lock, std::chrono::duration<double>(_settings.retrySeconds),
                           [this] { return _stopping; });
        }
    }
}

// Only builds the services: the caller still has to install them, and no sender thread runs yet.
Services DesktopServices(const DesktopAnalyticsSettings& settings) {
    Services s;
    s.adjust = std::make_shared<DesktopAdjust>(settings);
    s.engine = std::make_shared<DesktopEngineAnalytics>(settings);
    s.firebase = std::make_shared<DesktopFirebaseAnalytics>(settings);
    s.facebook = std::make_shared<DesktopFacebook>(settings);
    s.thinking = std::make_shared<DesktopThinkingAnalytics>(settings);
    return s;
}

}  // namespace platform::analytics
