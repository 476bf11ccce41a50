// ads/QySdkAndroid.h: one static wrapper per Java method of the ad plugin class. The class handle is taken on
// the first use of any wrapper, which also makes the callback object; a build without the plugin class
// answers every call as the editor placeholder does.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ads/QyAdConstants.h"
#include "core/Util.h"
#include "platform/android/JavaObject.h"

using Placement = std::optional<std::string>;

// Shared base of the two classes below: InitCallbacks is its single member, so the callback object
// is made through the same call whichever of them a build uses. It is static and not virtual, so a
// call binds at compile time to the class named.
class QySdkBase {
public:
    // Makes the object "QySdkCallbacks" with its component; a second copy is reported and left in place.
    static void InitCallbacks();
};

// The neutral answers of a build without the plugin.
class QySdkVantorEditor : public QySdkBase {
public:
    // Nothing is started, which is why IsSdkInitialized below keeps answering false. Code that
    // waits for the initialized event gets none from this class.
    static void InitializeSdk(Mediation) {}
    static void InitializeSdk() {}
    static bool IsSdkInitialized() { return false; }
    static std::string GetSdkVersion() { return "vantor_editor_placeholder"; }
    // The neutral answer still goes through ToMediation, so a caller gets a Mediation value and
    // needs no case of its own for this class.
    static Mediation GetMediation() { return Extensions::ToMediation(0); }
    static bool IsSubjectToGdpr() { return false; }
    static bool ShowConsentDialog(bool) { return false; }
    static bool IsInterstitialReady(const std::string&) { return false; }
    static bool IsRvReady(const std::string&) { return false; }
    static bool IsBannerReady(const std::string&) { return false; }
    static bool IsMRecReady(const std::string&) { return false; }
    // A count cannot be negative, so -1 reads as "no answer" and stays distinct from an event that
    // was counted zero times.
    static std::int32_t GetFrequencyOfEvent(CountedEvent) { return -1; }
    static double GetLtAdValue() { return 0; }
    // The text, double and int getters hand the caller's own default back, so GetRcInt("k", 5)
    // gives 5.
    static std::string GetRcString(const std::string&, const std::string& fallback) { return fallback; }
    static double GetRcDouble(const std::string&, double fallback) { return fallback; }
    static std::int32_t GetRcInt(const std::string&, std::int32_t fallback) { return fallback; }
    static bool GetRcBool(const std::string&, bool) { return false; }
};

// Needs no instance, since its members are static. Apart from AndroidPlugin, the public wrappers
// that return a value have a namesake in the editor class; of the void ones only InitializeSdk
// has. Code meant to compile against either class must keep to those shared names.
class QySdkAndroid : public QySdkBase {
public:
    // A Java class is looked up by this text at run time, so a rename on the Java side still
    // compiles here and shows only when the app runs.
    static constexpr const char* PluginClass = "com.qysdk.qyforvantor.QyVantorPlugin";
    // The $ is Java's binary name for a nested class: Builder inside QyAdjustTokens. With a dot in
    // its place the lookup would search for a package member that does not exist.
    static constexpr const char* TokensBuilderClass = "com.adsdk.android.ads.QyAdjustTokens$Builder";
    static constexpr const char* BundleClass = "android.os.Bundle";
    // The separators are ideographic commas, not ASCII ones, so code that compares the message
    // must use the same characters.
    static constexpr const char* TrackEventTypeError =
        "Only string、int、long、float、double、bool are supported";

    // The plugin class, or none without it.
    static std::shared_ptr<platform::JavaClass> AndroidPlugin();

    // The end of the initialization is not returned. It comes as a plugin text that raises
    // QySdkCallbacks::OnSdkInitializedCallback, and that event is skipped when it has no
    // subscriber, so subscribe before calling.
    static void InitializeSdk(Mediation mediation);
    static void InitializeSdk();
    static bool IsSdkInitialized();
    static std::string GetSdkVersion();
    static Mediation GetMediation();
    static void SetDefaultMediation(Mediation mediation);
    static void SwitchMediation(Mediation mediation);
    static void InitConsentManager(GdprTool tool, const std::string& privacyPolicyLink);
    // Also the second source for the consent check: QySdkCallbacks asks here when the plugin's
    // answer lacks a proper boolean.
    static bool IsSubjectToGdpr();
    static bool ShowConsentDialog(bool force);
    static void SetHasUserConsent(bool consent);
    static void EnableDebug(bool enable);
    static void ShowMediationDebugger();

    // Placement is optional, so "no placement" stays distinct from an empty name. The outcome
    // arrives later under the same ad id, as a loaded or a load-failed event.
    static void LoadInterstitial(const std::string& adId, const Placement& placement);
    static bool IsInterstitialReady(const std::string& adId);
    static void ShowInterstitial(const std::string& adId, const Placement& placement);
    static void DestroyInterstitial(const std::string& adId);
    static void SetInterstitialReloadAfterFailed(const std::string& adId, bool reload);
    // The reward arrives as an event of its own with label and amount; the closed event carries
    // just the ad id and does not tell whether a reward was earned.
    static void LoadRv(const std::string& adId, const Placement& placement);
    static bool IsRvReady(const std::string& adId);
    static void ShowRv(const std::string& adId, const Placement& placement);
    static void DestroyRv(const std::string& adId);
    static void SetRVReloadAfterFailed(const std::string& adId, bool reload);
    // The position is given with the load; ShowBanner takes none.
    static void LoadBanner(const std::string& adId, AdPosition position, const Placement& placement);
    static bool IsBannerReady(const std::string& adId);
    static void ShowBanner(const std::string& adId, const Placement& placement);
    static void HideBanner(const std::string& adId);
    static void DestroyBanner(const std::string& adId);
    static void EnableBannerAutoRefresh(const std::string& adId, bool enable);
    static void LoadMRec(const std::string& adId, AdPosition position, const Placement& placement);
    static bool IsMRecReady(const std::string& adId);
    static void ShowMRec(const std::string& adId, const Placement& placement);
    static void HideMRec(const std::string& adId);
    static void DestroyMRec(const std::string& adId);
    static void EnableMRecAutoRefresh(const std::string& adId, bool enable);
    // These four setters apply to one ad id, while SetExtraParameter further down takes none.
    static void SetBannerExtraParametersForMax(const std::string& adId, const std::string& key,
                                               const std::string& value);
    static void SetMRecExtraParametersForMax(const std::string& adId, const std::string& key,
                                             const std::string& value);
    static void SetInterstitialExtraParametersForMax(const std::string& adId, const std::string& key,
                                                     const std::string& value);
    static void SetRewardedExtraParametersForMax(const std::string& adId, const std::string& key,
                                                 const std::string& value);
    // The limitation comes second here and goes last to the plugin.
    static void ReportShowAdLimitedByClient(const std::string& adId, const std::string& limitation,
                                            const Placement& placement);
    static void SetAdjustTokens(const QyAdjustTokens& tokens);
    // Gives -1 without the plugin class, so test for a negative value before using it as a count.
    static std::int32_t GetFrequencyOfEvent(CountedEvent event);
    static double GetLtAdValue();
    static void SetGameLevel(std::int32_t level);
    static void SetUserId(const std::string& userId);
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static void SetDayCountSinceInstall(std::int32_t days);
    // Throws std::invalid_argument (TrackEventTypeError) for a value of another type or an absent one;
    // nothing is sent then.
    static void TrackEvent(const std::string& name, const ParamMap* parameters);
    static void OnRemoteConfigFetchCompleted();
    static std::string GetRcString(const std::string& key, const std::string& fallback);
    static double GetRcDouble(const std::string& key, double fallback);
    static std::int32_t GetRcInt(const std::string& key, std::int32_t fallback);
    static bool GetRcBool(const std::string& key, bool fallback);

private:
    // The plugin's answer; none without the plugin class.
    static std::optional<platform::JavaValue> Ask(const char* method, platform::JavaArgs args = {});
};

// Adds nothing; no code refers to it.
class QySdkBridge : public QySdkAndroid {};
