// ads/QySdkCallbacks.h: the object "QySdkCallbacks" that the ad plugin answers to (message "OnQyCallback",
// one JSON object). Each callback type raises one static event with the payload values it needs; a text
// that lacks a required value, or holds it with the wrong JSON type, raises nothing.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/StaticEvent.h"
#include "engine/core/Object.h"

// The keys and the callback types of the plugin's texts.
namespace Messages {
inline constexpr const char* Type = "type";
inline constexpr const char* AdId = "ad_id";
inline constexpr const char* Error = "error";
inline constexpr const char* RewardLabel = "reward_label";
inline constexpr const char* RewardAmount = "reward_amount";
inline constexpr const char* IsSubjectToGDPR = "isSubjectToGDPR";
inline constexpr const char* AdEventKey = "ad_event_key";
inline constexpr const char* AdEventParams = "ad_event_params";
inline constexpr const char* OnAdEventCallback = "OnAdEventCallback";
}  // namespace Messages

// The error of a failure callback: none when the plugin sent null.
using AdErrorText = std::optional<std::string>;

class QySdkUtils {
public:
    // An absent text gives an empty object; a JSON object gives itself; anything else none.
    static std::optional<nlohmann::json> Json2Dict(const std::optional<std::string>& json);

    static std::optional<std::string> CallbackType(const nlohmann::json& dict);
    static std::optional<std::string> AdID(const nlohmann::json& dict);
    // None when the key is absent or not a text or null; an empty inner value for null.
    static std::optional<AdErrorText> AdError(const nlohmann::json& dict);
    static std::optional<std::string> RewardLabel(const nlohmann::json& dict);
    // -1 when absent or not an integer that fits 32 bits.
    static std::int32_t RewardAmount(const nlohmann::json& dict);
    // False when absent or not a boolean.
    static bool ShouldShow(const nlohmann::json& dict);
    static std::optional<std::string> AdEventKey(const nlohmann::json& dict);
    static nlohmann::json AdEventParams(const nlohmann::json& dict);
};

class QySdkCallbacks : public engine::Component {
public:
    using IdEvent = StaticEvent<const std::string&>;
    using ErrorEvent = StaticEvent<const std::string&, const AdErrorText&>;

    static QySdkCallbacks* Instance() { return _instance; }

    static inline StaticEvent<> OnSdkInitializedCallback;
    static inline StaticEvent<bool> OnConsentCheckResultCallback;
    static inline StaticEvent<> OnConsentDialogDismissCallback;

    struct Interstitial {
        static inline IdEvent OnInterstitialAdLoadedCallback, OnInterstitialAdDisplayedCallback,
            OnInterstitialAdClickedCallback, OnInterstitialAdOpenedCallback, OnInterstitialAdClosedCallback;
        static inline ErrorEvent OnInterstitialAdLoadFailedCallback, OnInterstitialAdFailedToDisplayCallback;
    };
    struct Rv {
        static inline IdEvent OnRvAdLoadedCallback, OnRvAdDisplayedCallback, OnRvAdClickedCallback,
            OnRvAdOpenedCallback, OnRvAdClosedCallback;
        static inline ErrorEvent OnRvAdLoadFailedCallback, OnRvAdFailedToDisplayCallback;
        static inline StaticEvent<const std::string&, const std::string&, std::int32_t>
            OnRvAdRewardedCallback;
    };
    struct Banner {
        static inline IdEvent OnBannerLoadedCallback, OnBannerClickedCallback, OnBannerOpenedCallback,
            OnBannerClosedCallback, OnBannerExpandedCallback, OnBannerCollapsedCallback;
        static inline ErrorEvent OnBannerLoadFailedCallback;
    };
    struct MRec {
        static inline IdEvent OnMRecLoadedCallback, OnMRecClickedCallback, OnMRecOpenedCallback,
            OnMRecClosedCallback, OnMRecExpandedCallback, OnMRecCollapsedCallback;
        static inline ErrorEvent OnMRecLoadFailedCallback;
    };

    // The plugin's entry, also callable directly.
    void OnQyCallback(const std::string& properties);
    // Drops every subscriber of every event (tests).
    static void ClearAllEvents();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline QySdkCallbacks* _instance = nullptr;
};
