// ads/AnalyticService.h: one analytics event by name, fanned out in a fixed order to the five analytics
// services (platform/analytics); activity events to the backend; the install-referrer report of the
// attribution; the debug checklist of logged events in test builds. Main thread.
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/AnalyticUtil.h"
#include "ads/GAnalyticKey.h"
#include "ads/ServiceGate.h"
#include "core/BrynSingleton.h"
#include "core/Util.h"
#include "online/NetworkUtil.h"

// Settings (section "AnalyticConfig").
class AnalyticConfig {
public:
    static inline std::string AdjustId;   // 12 lower-case letters
    static inline std::string ReportUrl;  // the publisher's report address
    // A value missing or not of its form is logged by name and left empty.
    static void ApplySettings(const nlohmann::json& section);
};

class AnalyticService : public BrynSingleton<AnalyticService> {
public:
    struct ActivityEvent {
        std::int64_t createdAt = 0;
        std::string eventType;
        std::string cliVer;
        ParamMap params;
    };
    struct UploadActivityEventData : NetworkUtil::ResponseData {};

    ~AnalyticService();

    // Once per run; a second call does nothing.
    void InitSDK();
    void LogEvent(const std::string& eventName, const ParamMap& eventDic = {}, bool adjustRevenue = false);
    void LogEvent(const std::string& eventName, const std::string& key, ParamValue value);
    void LogEvent(const std::string& eventName, const std::string& key1, ParamValue value1,
                  const std::string& key2, ParamValue value2);
    void LogEventToActivityServer(const std::string& eventName, const ParamMap& eventDic = {});
    // The event's Adjust token from the analytic tables; empty when there is none.
    std::string AdjustToken(const std::string& eventName) const;

    const GAnalyticKey::AnalyticKeyDic& AllAnalyticItemDic() const { return allAnalyticItemDic; }
    void SaveAnalyticItemDicStr();
    void DeleteAnalyticItemDic();

    void GetDeviceToken(const std::string& deviceToken);
    void OnAPause(bool pause);
    void FBLogFirstInstalltEvent();
    void AdjustImpressDataLog(const std::map<std::string, std::string>& impressDataDic,
                              const std::string& revenue);

    // The ThinkingAnalytics super and user properties from the persisted state; the ad manager sets them
    // once remote configuration is fetched.
    void SetThinkingAnalyticsProperties();
    // After a successful login and sync: the account's user id.
    void ThinkingAnalyticsLogin(const std::string& accountId);

    // The parameters as each service takes them.
    static nlohmann::ordered_json ToJson(const ParamMap& eventDic);
    static nlohmann::ordered_json FirebaseParameters(const ParamMap& eventDic);
    static std::string ValueText(const ParamValue& value);
    // The "referrer" field of the install-referrer report.
    static std::string Referrer(const std::string& uuid,
                                const Qarn_Analytics::AnalyticUtil::Attribution& map);
    // The checklist as stored, and back; a text that does not read gives nothing.
    static std::string ChecklistJson(const GAnalyticKey::AnalyticKeyDic& dic);
    static std::optional<GAnalyticKey::AnalyticKeyDic> ChecklistFromJson(const std::string& text);

private:
    void MarkLogged(const std::string& eventName);
    void ReportAttribution(const Qarn_Analytics::AnalyticUtil::Attribution& map);

    GAnalyticKey::AnalyticKeyDic allAnalyticItemDic;
    ServiceGate _adjust, _engine, _facebook, _thinking;
    bool _started = false;
    bool _facebookInitialising = false;
    std::uint64_t _adIdSubscription = 0, _attributionSubscription = 0;
};
