/*
 * Turns analytics calls into log lines. Events and property sets share EventLine, which joins a
 * name and its parameters as JSON, and the calls differ in the name or prefix they put in front.
 * No state is kept between calls.
 */
#include "ads/AnalyticService.h"

#include <nlohmann/json.hpp>

#include "core/BrynLog.h"

// A parameter "level" of 3 on the event "start" gives: start {"level":3}. The ordered JSON type
// keeps the parameters in the order they are walked.
std::string AnalyticService::EventLine(const std::string& eventName, const ParamMap& parameters) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& entry : parameters) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // An empty variant has no JSON value of its own, so it is written as null and the
                // key stays visible.
                if constexpr (std::is_same_v<T, std::monostate>)
                    j[key] = nullptr;
                else
                    j[key] = v;
            },
            entry.second);
    }
    return eventName + " " + j.dump();
}

void AnalyticService::InitSDK() {
    BrynLog::StaticLog("Analytic", "InitSDK");
}

void AnalyticService::LogEvent(const std::string& eventName, const ParamMap& parameters) {
    BrynLog::StaticLog("Analytic", "{0}", EventLine(eventName, parameters));
}

void AnalyticService::LogEventToActivityServer(const std::string& eventName, const ParamMap& parameters) {
    BrynLog::StaticLog("Analytic", "activity {0}", EventLine(eventName, parameters));
}

void AnalyticService::SaveAnalyticItemDicStr() {
    BrynLog::StaticLog("Analytic", "SaveAnalyticItemDicStr");
}

// A fixed name takes the event's place, so property lines can be told from events.
void AnalyticService::SetSuperProperties(const ParamMap& properties) {
    BrynLog::StaticLog("Analytic", "{0}", EventLine("super_properties", properties));
}

void AnalyticService::SetUserProperties(const ParamMap& properties) {
    BrynLog::StaticLog("Analytic", "{0}", EventLine("user_properties", properties));
}
