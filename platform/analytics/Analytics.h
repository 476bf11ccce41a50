// platform/analytics/Analytics.h: the five analytics services as the game sees them: the attribution service
// (Adjust), the engine's analytics, Firebase Analytics, Facebook and ThinkingAnalytics. Parameters are JSON
// objects (an empty object for none). Completions may arrive on any thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::analytics {

using Params = nlohmann::ordered_json;

struct AdjustAttribution {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel,
        adid;
};

struct AdjustConfig {
    std::string appToken;
    bool production = false;  // sandbox otherwise
    std::string logLevel = "Info";
    std::function<void(const AdjustAttribution&)> attributionChanged;
    std::function<void(const std::string& token)> eventSuccess;
    std::function<void(const std::string& token, const std::string& message)> eventFailure;
};

struct AdjustEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    std::optional<double> revenue;
    std::string currency;
};

struct AdjustAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network, adUnit, placement;
};

class Adjust {
public:
    virtual ~Adjust() = default;
    virtual void Start(AdjustConfig config) = 0;
    virtual void TrackEvent(const AdjustEvent& event) = 0;
    virtual void GetGoogleAdId(std::function<void(const std::string&)> done) = 0;
    virtual void SetPushToken(const std::string& token) = 0;
    virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
};

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const Params& parameters) = 0;
};

// Parameters are typed: integers, doubles and texts only.
class FirebaseAnalytics {
public:
    virtual ~FirebaseAnalytics() = default;
    virtual void LogEvent(const std::string& name, const Params& parameters) = 0;
};

class Facebook {
public:
    virtual ~Facebook() = default;
    // `done` runs on the main thread once the service is ready.
    virtual void Init(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const Params& parameters) = 0;
};

class ThinkingAnalytics {
public:
    virtual ~ThinkingAnalytics() = default;
    virtual void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) = 0;
    // App start, end, crash, install, scene load and unload.
    virtual void EnableAutoTrack() = 0;
    virtual void Track(const std::string& name, const Params& properties) = 0;
    virtual void SetSuperProperties(const Params& properties) = 0;
    virtual void UserSet(const Params& properties) = 0;
    virtual void Login(const std::string& accountId) = 0;
};

struct Services {
    std::shared_ptr<Adjust> adjust;
    std::shared_ptr<EngineAnalytics> engine;
    std::shared_ptr<FirebaseAnalytics> firebase;
    std::shared_ptr<Facebook> facebook;
    std::shared_ptr<ThinkingAnalytics> thinking;

    // The services in use; every one empty until installed (the game then sends nothing).
    static void Install(Services services);
    static Services Current();
};

}  // namespace platform::analytics
