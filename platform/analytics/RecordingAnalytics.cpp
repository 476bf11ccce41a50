/*
 * Keeps calls to five analytics services in one in-memory list, so that a caller can later check
 * what was reported. The reporting methods flatten their arguments into a parameter object and
 * hand it to Record, which appends under the mutex; Calls and CallsOf give copies back. The
 * callbacks from Init and Start are stored, and run when CompleteFacebookInit and
 * ChangeAttribution are called. Callbacks run with the mutex released, because it is not recursive
 * and they may call back into this object.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace platform::analytics {

// Takes the mutex itself, so a caller must not already hold it. Parameters that are not a JSON
// object, such as null or an array, are stored as an empty object, so readers can look up keys in
// each call.
void RecordingAnalytics::Record(std::string service, std::string kind, std::string name, Params parameters) {
    std::lock_guard lock(_mutex);
    _calls.push_back({std::move(service), std::move(kind), std::move(name),
                      parameters.is_object() ? std::move(parameters) : Params::object()});
}

void RecordingAnalytics::Start(AdjustConfig config) {
    Record("adjust", "start", config.appToken, Params{{"production", config.production}});
    // Locked only after Record has released the same mutex; taking it earlier would deadlock. The
    // move also has to come last, since Record reads the token from config.
    std::lock_guard lock(_mutex);
    _adjust = std::move(config);
}

void RecordingAnalytics::TrackEvent(const AdjustEvent& event) {
    Params p = Params::object();
    for (const auto& [k, v] : event.callbackParameters) p[k] = v;
    // Without revenue neither key is written. With it, a callback parameter also named "revenue"
    // or "currency" is overwritten, as these are set later.
    if (event.revenue) {
        p["revenue"] = *event.revenue;
        p["currency"] = event.currency;
    }
    Record("adjust", "event", event.token, p);
}

// Answers on the caller's thread before returning, and adds nothing to the list.
void RecordingAnalytics::GetGoogleAdId(std::function<void(const std::string&)> done) {
    done(googleAdId);
}

void RecordingAnalytics::SetPushToken(const std::string& token) {
    Record("adjust", "pushToken", token, Params::object());
}

void RecordingAnalytics::TrackAdRevenue(const AdjustAdRevenue& r) {
    Record("adjust", "adRevenue", r.source,
           Params{{"revenue", r.revenue},
                  {"currency", r.currency},
                  {"network", r.network},
                  {"adUnit", r.adUnit},
                  {"placement", r.placement}});
}

void RecordingAnalytics::CustomEvent(const std::string& name, const Params& parameters) {
    Record("engine", "event", name, parameters);
}

void RecordingAnalytics::LogEvent(const std::string& name, const Params& parameters) {
    Record("firebase", "event", name, parameters);
}

void RecordingAnalytics::Init(std::function<void()> done) {
    Record("facebook", "init", "", Params::object());
    std::lock_guard lock(_mutex);
    // A second Init replaces a callback that is still waiting.
    _facebookDone = std::move(done);
}

void RecordingAnalytics::CompleteFacebookInit() {
    std::function<void()> done;
    {
        std::lock_guard lock(_mutex);
        // Set before the callback runs, so IsInitialized is already true inside it.
        _facebookReady = true;
        done = std::move(_facebookDone);
    }
    if (done) done();
}

bool RecordingAnalytics::IsInitialized() const {
    std::lock_guard lock(_mutex);
    return _facebookReady;
}

void RecordingAnalytics::ActivateApp() {
    Record("facebook", "activateApp", "", Params::object());
}

void RecordingAnalytics::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const Params& parameters) {
    // Works on a copy with an object at its root, because a string key cannot be set on an array
    // or a plain value. A valueToSum of 2.5 is then stored as "_valueToSum": 2.5 beside the other
    // parameters.
    Params p = parameters.is_object() ? parameters : Params::object();
    if (valueToSum) p["_valueToSum"] = *valueToSum;
    Record("facebook", "appEvent", name, p);
}

void RecordingAnalytics::StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) {
    Record("thinkinganalytics", "start", appId, Params{{"serverUrl", serverUrl}});
}

void RecordingAnalytics::EnableAutoTrack() {
    Record("thinkinganalytics", "autoTrack", "", Params::object());
}

void RecordingAnalytics::Track(const std::string& name, const Params& properties) {
    Record("thinkinganalytics", "track", name, properties);
}

void RecordingAnalytics::SetSuperProperties(const Params& properties) {
    Record("thinkinganalytics", "superProperties", "", properties);
}

void RecordingAnalytics::UserSet(const Params& properties) {
    Record("thinkinganalytics", "userSet", "", properties);
}

void RecordingAnalytics::Login(const std::string& accountId) {
    Record("thinkinganalytics", "login", accountId, Params::object());
}

void RecordingAnalytics::ChangeAttribution(const AdjustAttribution& attribution) {
    std::function<void(const AdjustAttribution&)> changed;
    {
        std::lock_guard lock(_mutex);
        // Copied, not moved, so each later attribution reaches the same callback. Before Start it
        // is empty and nothing runs.
        changed = _adjust.attributionChanged;
    }
    if (changed) changed(attribution);
}

std::vector<RecordingAnalytics::Call> RecordingAnalytics::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<RecordingAnalytics::Call> RecordingAnalytics::CallsOf(const std::string& service,
                                                                  const std::string& kind,
                                                                  const std::string& name) const {
    std::vector<Call> out;
    // Loops over a snapshot, so the mutex is not held while comparing. An empty name matches every
    // name.
    for (auto& c : Calls())
        if (c.service == service && c.kind == kind && (name.empty() || c.name == name)) out.push_back(c);
    return out;
}

// Forgets the calls only; the stored config, the ready flag and a waiting callback stay.
void RecordingAnalytics::Clear() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

Services RecordingAnalytics::AsServices() {
    // Needs the object to be owned by a shared_ptr already; otherwise shared_from_this throws.
    auto self = shared_from_this();
    return Services{self, self, self, self, self};
}

}  // namespace platform::analytics
