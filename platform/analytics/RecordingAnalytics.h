// platform/analytics/RecordingAnalytics.h: the test double of all five analytics services in one object.
// Every call is recorded with its service; Facebook becomes ready when the test says, the attribution and the
// advertising id are handed over when the test says.
#pragma once
#include <mutex>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace platform::analytics {

class RecordingAnalytics : public Adjust,
                           public EngineAnalytics,
                           public FirebaseAnalytics,
                           public Facebook,
                           public ThinkingAnalytics,
                           public std::enable_shared_from_this<RecordingAnalytics> {
public:
    struct Call {
        std::string service;  // "adjust", "engine", "firebase", "facebook", "thinkinganalytics"
        std::string kind;
        std::string name;
        Params parameters;
    };

    std::string googleAdId = "00000000-0000-4000-8000-000000000000";

    void Start(AdjustConfig config) override;
    void TrackEvent(const AdjustEvent& event) override;
    void GetGoogleAdId(std::function<void(const std::string&)> done) override;
    void SetPushToken(const std::string& token) override;
    void TrackAdRevenue(const AdjustAdRevenue& revenue) override;
    void CustomEvent(const std::string& name, const Params& parameters) override;
    void LogEvent(const std::string& name, const Params& parameters) override;
    void Init(std::function<void()> done) override;
    bool IsInitialized() const override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const Params& parameters) override;
    void StartThinkingAnalytics(const std::string& appId, const std::string& serverUrl) override;
    void EnableAutoTrack() override;
    void Track(const std::string& name, const Params& properties) override;
    void SetSuperProperties(const Params& properties) override;
    void UserSet(const Params& properties) override;
    void Login(const std::string& accountId) override;

    // Runs the Facebook ready call that Init was given (none before Init).
    void CompleteFacebookInit();
    // Reports an attribution as Adjust would.
    void ChangeAttribution(const AdjustAttribution& attribution);
    const AdjustConfig& AdjustStarted() const { return _adjust; }

    std::vector<Call> Calls() const;
    // Calls of one service and kind, optionally only those of one name.
    std::vector<Call> CallsOf(const std::string& service, const std::string& kind,
                              const std::string& name = "") const;
    void Clear();

    // These services, all of them this object.
    Services AsServices();

private:
    void Record(std::string service, std::string kind, std::string name, Params parameters);

    mutable std::mutex _mutex;
    std::vector<Call> _calls;
    AdjustConfig _adjust;
    std::function<void()> _facebookDone;
    bool _facebookReady = false;
};

}  // namespace platform::analytics
