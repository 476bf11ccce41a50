// ads/QyLogger.h: the ad bridge's own log, off until the ad side's start-up switches it on.
#pragma once
#include <atomic>
#include <string>

#include "engine/core/Log.h"

class QyLogger {
public:
    static inline std::atomic<bool> LogEnabled{false};
    static constexpr const char* SdkTag = "QY_AD_SDK";

    static void D(const std::string& message) { Write(message); }
    static void E(const std::string& message) { Write(message); }

private:
    static void Write(const std::string& message) {
        if (LogEnabled) engine::Logger::Info(std::string("Debug [") + SdkTag + "] " + message);
    }
};
