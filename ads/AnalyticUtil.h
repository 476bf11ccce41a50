// ads/AnalyticUtil.h: the game's wrapper of the attribution service (Adjust): start, the advertising id and
// the attribution, raised as events on the main thread; the push token.
#pragma once
#include <string>

#include "core/BrynSingleton.h"
#include "core/OrderedDictionary.h"
#include "core/StaticEvent.h"

namespace Qarn_Analytics {

class AnalyticUtil : public BrynSingleton<AnalyticUtil> {
public:
    using Attribution = OrderedDictionary<std::string, std::string>;

    static inline StaticEvent<const std::string&> AdjustGetGoogleAdIdCallback;
    static inline StaticEvent<const Attribution&> AdjustAttributionChangedCallback;

    // The keys of an ad-revenue record.
    struct AdRevenueInfo {
        static constexpr const char* adUnitIdentifier = "adUnitIdentifier";
        static constexpr const char* networkName = "networkName";
        static constexpr const char* placement = "placement";
    };

    // Production environment in production builds, sandbox otherwise.
    static void InitAdjustSDK(const std::string& appToken, bool product);
    // Sets the push token of the attribution service, on the main thread.
    static void SetDeviceToken(const std::string& token);
};

}  // namespace Qarn_Analytics
