/*
 * Turns each JSON text from the ad plugin into one static event. Awake registers the message
 * handler; the handler parses the text, reads its type, finds the type in a table built once, and
 * the table entry reads the values it needs and raises the event. The readers report a missing or
 * mistyped value as an empty optional, which ends the dispatch quietly; the reward amount and the
 * consent flag have fallbacks instead. The events are static, so their subscribers outlive the
 * callback object until they are cleared.
 */
#include "ads/QySdkCallbacks.h"

#include <functional>
#include <map>

#include "ads/QyLogger.h"
#include "ads/QySdkAndroid.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using nlohmann::json;

std::optional<json> QySdkUtils::Json2Dict(const std::optional<std::string>& text) {
    if (!text) return json::object();
    // The false turns exceptions off: malformed text gives a discarded value, where the default
    // would throw a parse error through the message handler.
    json parsed = json::parse(*text, nullptr, false);
    // Valid JSON that is no object, such as [1] or 5, ends here too, because the readers below
    // look values up by key.
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

namespace {
// Looks up with find because operator[] on a const object requires the key to exist. The type is
// tested first because get would throw on another type: {"ad_id": 7} gives none, not "7".
std::optional<std::string> TextOf(const json& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

std::optional<std::string> QySdkUtils::CallbackType(const json& dict) {
    return TextOf(dict, Messages::Type);
}
std::optional<std::string> QySdkUtils::AdID(const json& dict) {
    return TextOf(dict, Messages::AdId);
}
// The two optional levels carry different facts: the outer one says whether the payload is valid,
// the inner one whether the plugin gave an error text.
std::optional<AdErrorText> QySdkUtils::AdError(const json& dict) {
    auto it = dict.find(Messages::Error);
    if (it == dict.end()) return std::nullopt;
    // Must be AdErrorText{} and not std::nullopt: nullopt would empty the outer level, and IdError
    // would then drop a failure that merely has no text.
    if (it->is_null()) return AdErrorText{};
    if (!it->is_string()) return std::nullopt;
    return AdErrorText{it->get<std::string>()};
}
std::optional<std::string> QySdkUtils::RewardLabel(const json& dict) {
    return TextOf(dict, Messages::RewardLabel);
}
std::int32_t QySdkUtils::RewardAmount(const json& dict) {
    auto it = dict.find(Messages::RewardAmount);
    if (it != dict.end() && it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned. Read as signed,
        // 18446744073709551615 would turn into -1, so this branch compares it unsigned and rejects
        // it as too large. 2147483648 is one past the limit and fails as well; 3.0 is a float and
        // does not get this far.
        if (it->is_number_unsigned()) {
            auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<std::int32_t>(v);
        } else {
            auto v = it->get<std::int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
        }
    }
    engine::Logger::Warn("QySdkCallbacks: \"reward_amount\" is missing or not a 32-bit integer; -1 is used");
    return -1;
}
// A false flag and an unusable one look alike in this result, so a caller that must tell them
// apart has to test the payload itself, as the consent entry does.
bool QySdkUtils::ShouldShow(const json& dict) {
    auto it = dict.find(Messages::IsSubjectToGDPR);
    return it != dict.end() && it->is_boolean() && it->get<bool>();
}
std::optional<std::string> QySdkUtils::AdEventKey(const json& dict) {
    return TextOf(dict, Messages::AdEventKey);
}
json QySdkUtils::AdEventParams(const json& dict) {
    auto it = dict.find(Messages::AdEventParams);
    return it != dict.end() && it->is_object() ? *it : json::object();
}

namespace {
using Dispatch = std::function<void(const json&)>;

// The event is captured by reference, and the table keeps the function for the whole run, so pass
// only events with static lifetime.
Dispatch Plain(StaticEvent<>& event) {
    return [&event](const json&) {
        if (event.HasSubscribers()) event.Raise();
    };
}
// Subscribers get a reference to the local id, which is gone after Raise; one that keeps the id
// must copy it.
Dispatch Id(QySdkCallbacks::IdEvent& event) {
    return [&event](const json& dict) {
        auto id = QySdkUtils::AdID(dict);
        if (id && event.HasSubscribers()) event.Raise(*id);
    };
}
// Tests just the outer level of error, so {"ad_id": "a", "error": null} still raises the failure,
// with an empty error.
Dispatch IdError(QySdkCallbacks::ErrorEvent& event) {
    return [&event](const json& dict) {
        auto id = QySdkUtils::AdID(dict);
        auto error = QySdkUtils::AdError(dict);
        if (id && error && event.HasSubscribers()) event.Raise(*id, *error);
    };
}

// Built on the first call. The keys are the plugin's type names and can differ from the event's:
// "OnRvDisplayFailedCallback" raises OnRvAdFailedToDisplayCallback. A renamed event therefore must
// not change its key.
const std::map<std::string, Dispatch>& Table() {
    using C = QySdkCallbacks;
    static const std::map<std::string, Dispatch> table = {
        {"OnSdkInitializedCallback", Plain(C::OnSdkInitializedCallback)},
        {"OnInterstitialLoadedCallback", Id(C::Interstitial::OnInterstitialAdLoadedCallback)},
        {"OnInterstitialLoadFailedCallback", IdError(C::Interstitial::OnInterstitialAdLoadFailedCallback)},
        {"OnInterstitialDisplayedCallback", Id(C::Interstitial::OnInterstitialAdDisplayedCallback)},
        {"OnInterstitialDisplayFailedCallback",
         IdError(C::Interstitial::OnInterstitialAdFailedToDisplayCallback)},
        {"OnInterstitialClickedCallback", Id(C::Interstitial::OnInterstitialAdClickedCallback)},
        {"OnInterstitialOpenedCallback", Id(C::Interstitial::OnInterstitialAdOpenedCallback)},
        {"OnInterstitialClosedCallback", Id(C::Interstitial::OnInterstitialAdClosedCallback)},
        {"OnRvLoadedCallback", Id(C::Rv::OnRvAdLoadedCallback)},
        {"OnRvLoadFailedCallback", IdError(C::Rv::OnRvAdLoadFailedCallback)},
        {"OnRvDisplayedCallback", Id(C::Rv::OnRvAdDisplayedCallback)},
        {"OnRvDisplayFailedCallback", IdError(C::Rv::OnRvAdFailedToDisplayCallback)},
        {"OnRvClickedCallback", Id(C::Rv::OnRvAdClickedCallback)},
        {"OnRvOpenedCallback", Id(C::Rv::OnRvAdOpenedCallback)},
        {"OnRvClosedCallback", Id(C::Rv::OnRvAdClosedCallback)},
        {"OnRvRewardedCallback",
         [](const json& dict) {
             auto id = QySdkUtils::AdID(dict);
             auto label = QySdkUtils::RewardLabel(dict);
             if (!id || !label) return;
             // Read after the required values and not required itself: a bad amount reaches the
             // subscribers as -1, and the warning is logged even when nobody listens.
             auto amount = QySdkUtils::RewardAmount(dict);
             if (C::Rv::OnRvAdRewardedCallback.HasSubscribers())
                 C::Rv::OnRvAdRewardedCallback.Raise(*id, *label, amount);
         }},
        {"OnBannerLoadedCallback", Id(C::Banner::OnBannerLoadedCallback)},
        {"OnBannerLoadFailedCallback", IdError(C::Banner::OnBannerLoadFailedCallback)},
        {"OnBannerClickedCallback", Id(C::Banner::OnBannerClickedCallback)},
        {"OnBannerOpenedCallback", Id(C::Banner::OnBannerOpenedCallback)},
        {"OnBannerClosedCallback", Id(C::Banner::OnBannerClosedCallback)},
        {"OnBannerExpandedCallback", Id(C::Banner::OnBannerExpandedCallback)},
        {"OnBannerCollapsedCallback", Id(C::Banner::OnBannerCollapsedCallback)},
        {"OnMRecLoadedCallback", Id(C::MRec::OnMRecLoadedCallback)},
        {"OnMRecLoadFailedCallback", IdError(C::MRec::OnMRecLoadFailedCallback)},
        {"OnMRecClickedCallback", Id(C::MRec::OnMRecClickedCallback)},
        {"OnMRecOpenedCallback", Id(C::MRec::OnMRecOpenedCallback)},
        {"OnMRecClosedCallback", Id(C::MRec::OnMRecClosedCallback)},
        {"OnMRecExpandedCallback", Id(C::MRec::OnMRecExpandedCallback)},
        {"OnMRecCollapsedCallback", Id(C::MRec::OnMRecCollapsedCallback)},
        {"OnConsentCheckResult",
         [](const json& dict) {
             // A malformed answer would skip the consent dialog for a player who needs it: ask the plugin.
             auto it = dict.find(Messages::IsSubjectToGDPR);
             // Judged apart from the value, since ShouldShow gives false for a missing flag as
             // well. With "true" sent as a string, wellFormed is false and the plugin is asked.
             bool wellFormed = it != dict.end() && it->is_boolean();
             bool subject = wellFormed ? QySdkUtils::ShouldShow(dict) : QySdkAndroid::IsSubjectToGdpr();
             if (C::OnConsentCheckResultCallback.HasSubscribers())
                 C::OnConsentCheckResultCallback.Raise(subject);
         }},
        {"OnConsentDialogDismiss", Plain(C::OnConsentDialogDismissCallback)},
    };
    return table;
}
}  // namespace

void QySdkCallbacks::Awake() {
    // A second copy leaves before it registers the handler; otherwise one plugin text could raise
    // its event twice.
    if (_instance) return;
    _instance = this;
    // Only an object without a parent is kept across scene loads here; a child is left to whatever
    // keeps its parent.
    if (!GetObject()->Parent()) engine::World::Current().DontDestroyOnLoad(GetObject());
    OnMessage("OnQyCallback", [this](const std::string& text) { OnQyCallback(text); });
}

void QySdkCallbacks::OnDestroy() {
    // The test matters for a second copy: destroying it must not clear the pointer to the first.
    // Once the first is gone, a later Awake can take its place.
    if (_instance == this) _instance = nullptr;
}

void QySdkCallbacks::OnQyCallback(const std::string& properties) {
    // Logged before parsing, so a text that is then dropped still shows in the log.
    QyLogger::D("OnQyCallback:" + properties);
    auto dict = QySdkUtils::Json2Dict(properties);
    if (!dict) return;
    auto type = QySdkUtils::CallbackType(*dict);
    if (!type) return;
    auto it = Table().find(*type);
    if (it != Table().end()) it->second(*dict);
}

// The events are listed by hand, so a new one must be added here or its subscribers carry over
// into the next test. They are grouped by type because a braced list needs one pointer type; the
// reward event has a signature of its own and is cleared alone.
void QySdkCallbacks::ClearAllEvents() {
    OnSdkInitializedCallback.Clear();
    OnConsentCheckResultCallback.Clear();
    OnConsentDialogDismissCallback.Clear();
    for (auto* e : {&Interstitial::OnInterstitialAdLoadedCallback,
                    &Interstitial::OnInterstitialAdDisplayedCallback,
                    &Interstitial::OnInterstitialAdClickedCallback,
                    &Interstitial::OnInterstitialAdOpenedCallback,
                    &Interstitial::OnInterstitialAdClosedCallback,
                    &Rv::OnRvAdLoadedCallback,
                    &Rv::OnRvAdDisplayedCallback,
                    &Rv::OnRvAdClickedCallback,
                    &Rv::OnRvAdOpenedCallback,
                    &Rv::OnRvAdClosedCallback,
                    &Banner::OnBannerLoadedCallback,
                    &Banner::OnBannerClickedCallback,
                    &Banner::OnBannerOpenedCallback,
                    &Banner::OnBannerClosedCallback,
                    &Banner::OnBannerExpandedCallback,
                    &Banner::OnBannerCollapsedCallback,
                    &MRec::OnMRecLoadedCallback,
                    &MRec::OnMRecClickedCallback,
                    &MRec::OnMRecOpenedCallback,
                    &MRec::OnMRecClosedCallback,
                    &MRec::OnMRecExpandedCallback,
                    &MRec::OnMRecCollapsedCallback})
        e->Clear();
    for (auto* e : {&Interstitial::OnInterstitialAdLoadFailedCallback,
                    &Interstitial::OnInterstitialAdFailedToDisplayCallback, &Rv::OnRvAdLoadFailedCallback,
                    &Rv::OnRvAdFailedToDisplayCallback, &Banner::OnBannerLoadFailedCallback,
                    &MRec::OnMRecLoadFailedCallback})
        e->Clear();
    Rv::OnRvAdRewardedCallback.Clear();
}
