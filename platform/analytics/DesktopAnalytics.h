// platform/analytics/DesktopAnalytics.h: the analytics services on a desktop. Every call is a JSON line
// {"time", "service", "kind", "name", "parameters"} in "analytics/<service>.jsonl" of the data folder; a file
// past its size limit moves to "<service>.1.jsonl" and a new one starts. ThinkingAnalytics also posts its
// events in batches to its receiver, keeping unsent ones on disk, so a restart or a dead network loses none.
// Adjust keeps one attribution and one advertising id per install; Facebook is ready a frame after Init.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics/Analytics.h"

namespace platform::analytics {

struct DesktopAnalyticsSettings {
    std::string dataFolder;
    std::size_t maxFileBytes = 1024 * 1024;
    std::size_t batchSize = 50;
    double retrySeconds = 2;
    long long timeoutMs = 5000;
};

// One service's JSON-lines file. Safe from any thread.
class EventLog {
public:
    EventLog(const DesktopAnalyticsSettings& settings, std::string service);
    void Write(const std::string& kind, const std::string& name, const Params& parameters);
    std::string Path() const;
    static double Now();

private:
    std::string _folder;
    std::string _service;
    std::size_t _maxBytes;
    std::mutex _mutex;
};

class DesktopAdjust : public Adjust {
public:
    static constexpr const char* StateFile = "adjust_install.json";
    explicit DesktopAdjust(const DesktopAnalyticsSettings& settings);
    void Start(AdjustConfig config) override;
    void TrackEvent(const AdjustEvent& event) override;
    void GetGoogleAdId(std::function<void(const std::string&)> done) override;
    void SetPushToken(const std::string& token) override;
    void TrackAdRevenue(const AdjustAdRevenue& revenue) override;

private:
    std::string _folder;
    EventLog _log;
    AdjustConfig _config;
    std::string _adId;
};

class DesktopEngineAnalytics : public EngineAnalytics {
public:
    explicit DesktopEngineAnalytics(const DesktopAnalyticsSettings& settings) : _log(settings, "engine") {}
    void CustomEvent(const std::string& name, const Params& parameters) override;

private:
    EventLog _log;
};

class DesktopFirebaseAnalytics : public FirebaseAnalytics {
public:
    explicit DesktopFirebaseAnalytics(const DesktopAnalyticsSettings& settings)
        : _log(settings, "firebase") {}
    void LogEvent(const std::string& name, const Params& parameters) override;

private:
    EventLog _log;
};

// Made through std::make_shared: the ready call keeps it alive.
class DesktopFacebook : public Facebook, public std::enable_shared_from_this<DesktopFacebook> {
public:
    explicit DesktopFacebook(const DesktopAnalyticsSettings& settings) : _log(settings, "facebook") {}
    void Init(std::function<void()> done) override;
    bool IsInitialized() const override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const Params& parameters) override;

private:
    EventLog _log;
    mutable std::mutex _mutex;
    bool _ready = false;
};

class DesktopThinkingAnalytics : public ThinkingAnalytics {
public:
    static constexpr const char* PendingFile = "thinkinganalytics.pending.jsonl";
    static constexpr const char* DistinctIdFile = "thinkinganalytics_id.txt";
    explicit DesktopThinkingAnalytics(const DesktopAnalyticsSettings& settings);
    ~DesktopThinkingAnalytics() override;
    void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) override;
    void EnableAutoTrack() override;
    void Track(const std::string& name, const Params& properties) override;
    void SetSuperProperties(const Params& properties) override;
    void UserSet(const Params& properties) override;
    void Login(const std::string& accountId) override;

    // Events written but not yet accepted by the receiver.
    std::size_t Unsent() const;

private:
    void Queue(nlohmann::ordered_json record);
    void SendLoop();
    bool SendBatch(const std::vector<std::string>& lines);
    std::string PendingPath() const;
    void StopSender();
    static void StopAllSenders();

    DesktopAnalyticsSettings _settings;
    EventLog _log;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::string _appId, _serverUrl, _distinctId, _accountId;
    bool _newInstall = false;
    Params _super = Params::object();
    bool _stopping = false;
    std::thread _sender;
};

// All five, writing under `settings.dataFolder`.
Services DesktopServices(const DesktopAnalyticsSettings& settings);

}  // namespace platform::analytics
