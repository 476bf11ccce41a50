// ads/QyAdSdk.h: the plugin-wide calls of the ad plugin; each passes to the QySdkAndroid wrapper of its name.
#pragma once
#include <cstdint>
#include <string>

#include "ads/QyLogger.h"
#include "ads/QySdkAndroid.h"

// Holds no state and makes no check of its own, so the order of calls is up to the caller. Without
// a plugin class the commands reach nobody and the queries take their answers from
// QySdkVantorEditor.
class QyAdSdk {
public:
    static bool IsSdkInitialized() { return QySdkAndroid::IsSdkInitialized(); }
    static std::string GetSdkVersion() { return QySdkAndroid::GetSdkVersion(); }
    static Mediation GetMediation() { return QySdkAndroid::GetMediation(); }
    static void SetDefaultMediation(Mediation m) { QySdkAndroid::SetDefaultMediation(m); }
    static void SwitchMediation(Mediation m) { QySdkAndroid::SwitchMediation(m); }
    // The bridge's log follows the plugin's debugging.
    static void EnableDebug(bool enable) {
        // Set before the plugin call, so lines given to QyLogger while that call runs already
        // follow the new setting. It changes even when there is no plugin class.
        QyLogger::LogEnabled = enable;
        QySdkAndroid::EnableDebug(enable);
    }
    static void ShowMediationDebugger() { QySdkAndroid::ShowMediationDebugger(); }
    static void SetAdjustTokens(const QyAdjustTokens& tokens) { QySdkAndroid::SetAdjustTokens(tokens); }
    static std::int32_t GetFrequencyOfEvent(CountedEvent e) { return QySdkAndroid::GetFrequencyOfEvent(e); }
    static double GetLtAdValue() { return QySdkAndroid::GetLtAdValue(); }
    static void SetGameLevel(std::int32_t level) { QySdkAndroid::SetGameLevel(level); }
    static void SetUserId(const std::string& id) { QySdkAndroid::SetUserId(id); }
    static void SetExtraParameter(const std::string& key, const std::string& value) {
        QySdkAndroid::SetExtraParameter(key, value);
    }
    static void SetDayCountSinceInstall(std::int32_t days) { QySdkAndroid::SetDayCountSinceInstall(days); }
    static bool IsSubjectToGdpr() { return QySdkAndroid::IsSubjectToGdpr(); }
    static bool ShowConsentDialog(bool force) { return QySdkAndroid::ShowConsentDialog(force); }
    static void SetHasUserConsent(bool consent) { QySdkAndroid::SetHasUserConsent(consent); }
    // A null pointer is allowed and reaches Java as null, while a pointer to an empty map sends an
    // empty Bundle. With the plugin present, a value type that has no put call throws
    // std::invalid_argument.
    static void TrackEvent(const std::string& name, const ParamMap* parameters) {
        QySdkAndroid::TrackEvent(name, parameters);
    }
    static void OnRemoteConfigFetchCompleted() { QySdkAndroid::OnRemoteConfigFetchCompleted(); }
};
