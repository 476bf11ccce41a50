/*
 * Starts the Adjust service and passes its answers on to the game's static callbacks.
 * InitAdjustSDK fills a config with handlers, starts the service, then asks for the Google ad id.
 * Attribution and ad id are logged where they arrive and raised through Loom on the main thread,
 * so listeners may touch game state. Without an Adjust service nothing happens.
 */
#include "ads/AnalyticUtil.h"

#include "core/BrynLog.h"
#include "core/Loom.h"
#include "platform/analytics/Analytics.h"

namespace Qarn_Analytics {

namespace {
constexpr const char* Tag = "Adjust";

AnalyticUtil::Attribution AttributionMap(const platform::analytics::AdjustAttribution& a) {
    AnalyticUtil::Attribution map;
    // Absent fields are left out, not stored as empty text, so listeners must expect missing keys.
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) map.Add(key, *value);
    };
    put("trackerName", a.trackerName);
    put("trackerToken", a.trackerToken);
    put("network", a.network);
    put("campaign", a.campaign);
    put("adgroup", a.adgroup);
    put("creative", a.creative);
    put("clickLabel", a.clickLabel);
    put("adid", a.adid);
    return map;
}
}  // namespace

void AnalyticUtil::InitAdjustSDK(const std::string& appToken, bool product) {
    auto adjust = platform::analytics::Services::Current().adjust;
    if (!adjust) return;
    platform::analytics::AdjustConfig config;
    config.appToken = appToken;
    config.production = product;
    config.logLevel = "Info";
    // Handlers are set before Start because the config is moved into it.
    config.attributionChanged = [](const platform::analytics::AdjustAttribution& attribution) {
        BrynLog::StaticLog(Tag, "Attribution Changed");
        auto map = AttributionMap(attribution);
        for (const auto& [key, value] : map) BrynLog::StaticLog(Tag, "Key:{0}, Value:{1}", key, value);
        // The map is copied into the step, as the attribution reference may be gone by then.
        Loom::QueueOnMainThread([map] { AdjustAttributionChangedCallback.Raise(map); });
    };
    config.eventSuccess = [](const std::string& token) {
        BrynLog::StaticLog(Tag, "Tracked Success!: Token:{0}", token);
    };
    config.eventFailure = [](const std::string& token, const std::string& message) {
        BrynLog::StaticLog(Tag, "Tracked Failed!: Token:{0} Msg:{1}", token, message);
    };
    adjust->Start(std::move(config));
    BrynLog::StaticLog(Tag, "Init Succeed");
    adjust->GetGoogleAdId([](const std::string& id) {
        BrynLog::StaticLog(Tag, "getGoogleAdId:{0}", id);
        Loom::QueueOnMainThread([id] { AdjustGetGoogleAdIdCallback.Raise(id); });
    });
}

void AnalyticUtil::SetDeviceToken(const std::string& token) {
    Loom::QueueOnMainThread([token] {
        // The service is looked up when the step runs; if there is none, the token is dropped.
        if (auto adjust = platform::analytics::Services::Current().adjust) adjust->SetPushToken(token);
    });
}

}  // namespace Qarn_Analytics
