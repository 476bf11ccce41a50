// ads/AnalyticService.h: one analytics event by name, fanned out to the analytics services. The services come
// with the analytics work; until then each event is written to the log under the tag "Analytic".
#pragma once
#include <string>

#include "core/BrynSingleton.h"
#include "core/Util.h"

class AnalyticService : public BrynSingleton<AnalyticService> {
public:
    void InitSDK();
    void LogEvent(const std::string& eventName, const ParamMap& parameters = {});
    void LogEventToActivityServer(const std::string& eventName, const ParamMap& parameters = {});
    void SaveAnalyticItemDicStr();
    // ThinkingAnalytics super and user properties, each set in one call.
    void SetSuperProperties(const ParamMap& properties);
    void SetUserProperties(const ParamMap& properties);

    // The log line of an event: "<name> {json of the parameters}".
    static std::string EventLine(const std::string& eventName, const ParamMap& parameters);
};
