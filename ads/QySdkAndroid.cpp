/*
 * Turns typed C++ calls into static calls, by method name, on one Java class and converts the
 * answers back. The calls go through Ask, which gets the class from AndroidPlugin; the first use
 * looks the class up and also creates the scene object for the plugin's callbacks. If the class
 * isn't found, Ask gives an empty optional: commands then do nothing and queries answer from
 * QySdkVantorEditor. SetAdjustTokens and TrackEvent first build a Java object and pass it as an
 * argument. The state they share is one cached handle.
 */
#include "ads/QySdkAndroid.h"

#include <stdexcept>

#include "ads/QySdkCallbacks.h"
#include "core/BrynSingleton.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using platform::JavaArgs;
using platform::JavaValue;

namespace {
// Java arguments go by position, so an absent placement is sent as an explicit null and not left
// out: loadRv without one still gets two arguments, the id and null.
JavaValue Opt(const Placement& p) {
    return p ? JavaValue(*p) : JavaValue(platform::JavaNull{});
}
// Same rule for tokens: an absent one becomes a Java null, so its builder method is still called.
JavaValue Token(const QyAdjustTokens::Token& t) {
    return t ? JavaValue(*t) : JavaValue(platform::JavaNull{});
}

// Two fields because a null plugin alone is ambiguous: with made false the lookup hasn't been
// tried, with made true it was tried and found no class.
struct PluginHandle {
    bool made = false;
    std::shared_ptr<platform::JavaClass> plugin;
};
// A function-local static is built on first use, so it doesn't depend on the order in which files
// initialise their globals. It is returned by reference so that callers can change or reset it.
PluginHandle& Handle() {
    static PluginHandle handle;
    return handle;
}
}  // namespace

// Adds the component and then compares it with the registered instance. If they differ, another
// copy holds that place; this is logged and start-up carries on with both in the scene.
void QySdkBase::InitCallbacks() {
    auto* obj = engine::World::Current().CreateObject("QySdkCallbacks");
    auto* made = obj->AddComponent<QySdkCallbacks>();
    if (QySdkCallbacks::Instance() != made)
        engine::Logger::Error(
            "QySdkCallbacks: a second copy of QySdkCallbacks is present in the scene; please remove it");
}

// Gives the cached class, or null when there is none. The first call does the set-up, so even a
// simple query can create the callbacks object and needs a current World.
std::shared_ptr<platform::JavaClass> QySdkAndroid::AndroidPlugin() {
    auto& h = Handle();
    if (!h.made) {
        // Set before the work below, so a call that comes back here during set-up returns at once
        // and doesn't start it again. It also means a failed lookup isn't repeated: the null stays
        // until the handle is reset.
        h.made = true;
        h.plugin = platform::JavaRuntime::FindClass(PluginClass);
        // Tests start from a fresh handle, as a new process would.
        SingletonRegistry::Add([] { Handle() = PluginHandle{}; });
        // Runs whether or not the class was found, so the callbacks object exists without the
        // plugin too. After a reset, the next call comes through here again and creates another.
        InitCallbacks();
    }
    return h.plugin;
}

// The empty optional means only that there is no plugin class. A Java null or a void result still
// comes back as a filled optional, so the callers' test of v tells them whether the plugin was
// asked, not what it said.
std::optional<JavaValue> QySdkAndroid::Ask(const char* method, JavaArgs args) {
    auto plugin = AndroidPlugin();
    if (!plugin) return std::nullopt;
    return plugin->CallStatic(method, args);
}

// Enums cross to Java as plain integers through Extensions::ToInt. The overload without an
// argument calls a different Java method and names no mediation.
void QySdkAndroid::InitializeSdk(Mediation mediation) {
    Ask("initializeSdkWithMediation", {Extensions::ToInt(mediation)});
}
void QySdkAndroid::InitializeSdk() {
    Ask("initializeSdk");
}
// The pattern for queries: convert the plugin's answer if there was one, otherwise use the editor
// class's method of the same name. Commands have no such second path.
bool QySdkAndroid::IsSdkInitialized() {
    auto v = Ask("isSdkInitialized");
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsSdkInitialized();
}
std::string QySdkAndroid::GetSdkVersion() {
    auto v = Ask("getSdkVersion");
    return v ? platform::JavaString(*v) : QySdkVantorEditor::GetSdkVersion();
}
// The integer goes back through Extensions::ToMediation, so that function and ToInt must agree on
// the numbering.
Mediation QySdkAndroid::GetMediation() {
    auto v = Ask("getPlatform");
    return v ? Extensions::ToMediation(platform::JavaInt(*v)) : QySdkVantorEditor::GetMediation();
}
void QySdkAndroid::SetDefaultMediation(Mediation mediation) {
    Ask("setDefaultMediationPlatform", {Extensions::ToInt(mediation)});
}
void QySdkAndroid::SwitchMediation(Mediation mediation) {
    Ask("switchMediationPlatform", {Extensions::ToInt(mediation)});
}
void QySdkAndroid::InitConsentManager(GdprTool tool, const std::string& privacyPolicyLink) {
    Ask("initConsentManager", {Extensions::ToInt(tool), privacyPolicyLink});
}
bool QySdkAndroid::IsSubjectToGdpr() {
    auto v = Ask("isSubjectToGDPR");
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsSubjectToGdpr();
}
bool QySdkAndroid::ShowConsentDialog(bool force) {
    auto v = Ask("showConsentDialog", {force});
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::ShowConsentDialog(force);
}
void QySdkAndroid::SetHasUserConsent(bool consent) {
    Ask("setHasUserConsent", {consent});
}
void QySdkAndroid::EnableDebug(bool enable) {
    Ask("enableDebug", {enable});
}
void QySdkAndroid::ShowMediationDebugger() {
    Ask("showMediationDebugger");
}

void QySdkAndroid::LoadInterstitial(const std::string& adId, const Placement& placement) {
    Ask("loadInterstitial", {adId, Opt(placement)});
}
bool QySdkAndroid::IsInterstitialReady(const std::string& adId) {
    auto v = Ask("isInterstitialReady", {adId});
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsInterstitialReady(adId);
}
void QySdkAndroid::ShowInterstitial(const std::string& adId, const Placement& placement) {
    Ask("showInterstitial", {adId, Opt(placement)});
}
void QySdkAndroid::DestroyInterstitial(const std::string& adId) {
    Ask("destroyInterstitial", {adId});
}
void QySdkAndroid::SetInterstitialReloadAfterFailed(const std::string& adId, bool reload) {
    Ask("setInterstitialReloadAfterFailed", {adId, reload});
}
void QySdkAndroid::LoadRv(const std::string& adId, const Placement& placement) {
    Ask("loadRv", {adId, Opt(placement)});
}
bool QySdkAndroid::IsRvReady(const std::string& adId) {
    auto v = Ask("isRvReady", {adId});
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsRvReady(adId);
}
void QySdkAndroid::ShowRv(const std::string& adId, const Placement& placement) {
    Ask("showRv", {adId, Opt(placement)});
}
void QySdkAndroid::DestroyRv(const std::string& adId) {
    Ask("destroyRv", {adId});
}
void QySdkAndroid::SetRVReloadAfterFailed(const std::string& adId, bool reload) {
    Ask("setRVReloadAfterFailed", {adId, reload});
}
void QySdkAndroid::LoadBanner(const std::string& adId, AdPosition position, const Placement& placement) {
    Ask("loadBanner", {adId, Extensions::ToInt(position), Opt(placement)});
}
// Independent of the handler's BannerLoaded, which reads a stored state: while that state is
// Showing, BannerLoaded is false whatever the plugin answers here.
bool QySdkAndroid::IsBannerReady(const std::string& adId) {
    auto v = Ask("isBannerReady", {adId});
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsBannerReady(adId);
}
void QySdkAndroid::ShowBanner(const std::string& adId, const Placement& placement) {
    Ask("showBanner", {adId, Opt(placement)});
}
void QySdkAndroid::HideBanner(const std::string& adId) {
    Ask("hideBanner", {adId});
}
void QySdkAndroid::DestroyBanner(const std::string& adId) {
    Ask("destroyBanner", {adId});
}
void QySdkAndroid::EnableBannerAutoRefresh(const std::string& adId, bool enable) {
    Ask("enableBannerAutoRefresh", {adId, enable});
}
void QySdkAndroid::LoadMRec(const std::string& adId, AdPosition position, const Placement& placement) {
    Ask("loadMRec", {adId, Extensions::ToInt(position), Opt(placement)});
}
bool QySdkAndroid::IsMRecReady(const std::string& adId) {
    auto v = Ask("isMRecReady", {adId});
    return v ? platform::JavaBool(*v) : QySdkVantorEditor::IsMRecReady(adId);
}
void QySdkAndroid::ShowMRec(const std::string& adId, const Placement& placement) {
    Ask("showMRec", {adId, Opt(placement)});
}
void QySdkAndroid::HideMRec(const std::string& adId) {
    Ask("hideMRec", {adId});
}
void QySdkAndroid::DestroyMRec(const std::string& adId) {
    Ask("destroyMRec", {adId});
}
void QySdkAndroid::EnableMRecAutoRefresh(const std::string& adId, bool enable) {
    Ask("enableMRecAutoRefresh", {adId, enable});
}
void QySdkAndroid::SetBannerExtraParametersForMax(const std::string& adId, const std::string& key,
                                                  const std::string& value) {
    Ask("setBannerExtraParametersForMax", {adId, key, value});
}
void QySdkAndroid::SetMRecExtraParametersForMax(const std::string& adId, const std::string& key,
                                                const std::string& value) {
    Ask("setMRecExtraParametersForMax", {adId, key, value});
}
void QySdkAndroid::SetInterstitialExtraParametersForMax(const std::string& adId, const std::string& key,
                                                        const std::string& value) {
    Ask("setInterstitialExtraParametersForMax", {adId, key, value});
}
void QySdkAndroid::SetRewardedExtraParametersForMax(const std::string& adId, const std::string& key,
                                                    const std::string& value) {
    Ask("setRewardedExtraParametersForMax", {adId, key, value});
}
void QySdkAndroid::ReportShowAdLimitedByClient(const std::string& adId, const std::string& limitation,
                                               const Placement& placement) {
    // Java gets the placement before the limitation, the reverse of the C++ parameters. Both can
    // travel as strings, so the compiler wouldn't notice if they were swapped.
    Ask("reportShowAdLimitedByClient", {adId, Opt(placement), limitation});
}

void QySdkAndroid::SetAdjustTokens(const QyAdjustTokens& tokens) {
    // Leaves early without the plugin, so running without it doesn't log an error about the
    // builder class.
    if (!AndroidPlugin()) return;
    auto builderClass = platform::JavaRuntime::FindClass(TokensBuilderClass);
    // The builder is null if its class isn't found or no instance could be made; both cases end in
    // the one error below, and no tokens are sent.
    auto builder = builderClass ? builderClass->New({}) : nullptr;
    if (!builder) {
        engine::Logger::Error(std::string("QySdkAndroid: no Java class ") + TokensBuilderClass);
        return;
    }
    // Pairs each Java method name with a pointer into tokens, so nothing is copied; the pointers
    // are used only within this call, while tokens is alive.
    const std::pair<const char*, const QyAdjustTokens::Token*> calls[] = {
        {"tokenOfTop10", &tokens.Top10Token},
        {"tokenOfTop20", &tokens.Top20Token},
        {"tokenOfTop30", &tokens.Top30Token},
        {"tokenOfTop40", &tokens.Top40Token},
        {"tokenOfTop50", &tokens.Top50Token},
        {"tokenOfTop60", &tokens.Top60Token},
        {"tokenOfAdImpressionRevenue", &tokens.ADImpressionRevenueToken},
        {"tokenOfTotalAdsRevenue001", &tokens.TotalAdsRevenue001Token},
        {"tokenOfTotalAdsRevenueFB", &tokens.TotalAdsRevenueFbToken},
        {"tokenOfTotalAdsRevenueM", &tokens.TotalAdsRevenueMToken},
        {"tokenOfTotalAdsRevenueN", &tokens.TotalAdsRevenueNToken},
    };
    // All eleven methods are called on the same builder and their return values are dropped, so
    // this relies on the builder keeping each token itself.
    for (auto [method, token] : calls) builder->Call(method, {Token(*token)});
    JavaValue built = builder->Call("build", {});
    Ask("setAdjustTokens", {built});
}

std::int32_t QySdkAndroid::GetFrequencyOfEvent(CountedEvent event) {
    auto v = Ask("getFrequencyOfEvent", {Extensions::ToInt(event)});
    return v ? platform::JavaInt(*v) : QySdkVantorEditor::GetFrequencyOfEvent(event);
}
double QySdkAndroid::GetLtAdValue() {
    auto v = Ask("getLtAdValue");
    return v ? platform::JavaDouble(*v) : QySdkVantorEditor::GetLtAdValue();
}
void QySdkAndroid::SetGameLevel(std::int32_t level) {
    Ask("setGameLevel", {level});
}
void QySdkAndroid::SetUserId(const std::string& userId) {
    Ask("setUserId", {userId});
}
void QySdkAndroid::SetExtraParameter(const std::string& key, const std::string& value) {
    Ask("setExtraParameter", {key, value});
}
void QySdkAndroid::SetDayCountSinceInstall(std::int32_t days) {
    Ask("setDayCountSinceInstall", {days});
}

// Copies the parameters into an Android Bundle and sends it with the name. The event goes out only
// after the whole map is copied, so an exception on one value means nothing is sent for that
// event.
void QySdkAndroid::TrackEvent(const std::string& name, const ParamMap* parameters) {
    // Without the plugin the map isn't looked at, so an unsupported value type throws only where
    // the plugin is present.
    if (!AndroidPlugin()) return;
    // No parameters is sent as a Java null and needs no Bundle, so this path works even if the
    // Bundle class can't be found.
    if (!parameters) {
        Ask("trackEvent", {name, platform::JavaNull{}});
        return;
    }
    auto bundleClass = platform::JavaRuntime::FindClass(BundleClass);
    auto bundle = bundleClass ? bundleClass->New({}) : nullptr;
    if (!bundle) {
        engine::Logger::Error(std::string("QySdkAndroid: no Java class ") + BundleClass);
        return;
    }
    for (const auto& [key, value] : *parameters) {
        // The key is captured by an explicit initialiser because it is a structured binding, which
        // lambdas can't capture directly before C++20.
        std::visit(
            [&, &key = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branch is picked at compile time by exact type, with no widening: a 32-bit 7
                // goes to putInt and a 64-bit 7 to putLong. The reader of the Bundle must use the
                // matching getter. A new type in ParamMap needs a branch here, or it reaches the
                // throw.
                if constexpr (std::is_same_v<V, std::string>)
                    bundle->Call("putString", {key, v});
                else if constexpr (std::is_same_v<V, std::int32_t>)
                    bundle->Call("putInt", {key, v});
                else if constexpr (std::is_same_v<V, std::int64_t>)
                    bundle->Call("putLong", {key, v});
                else if constexpr (std::is_same_v<V, float>)
                    bundle->Call("putFloat", {key, v});
                else if constexpr (std::is_same_v<V, double>)
                    bundle->Call("putDouble", {key, v});
                else if constexpr (std::is_same_v<V, bool>)
                    bundle->Call("putBoolean", {key, v});
                else
                    throw std::invalid_argument(TrackEventTypeError);
            },
            value);
    }
    Ask("trackEvent", {name, std::shared_ptr<platform::JavaObject>(bundle)});
}

void QySdkAndroid::OnRemoteConfigFetchCompleted() {
    Ask("onRemoteConfigFetchCompleted");
}
// The fallback is handed to the plugin along with the key, and to the editor class when there is
// no plugin.
std::string QySdkAndroid::GetRcString(const std::string& key, const std::string& fallback) {
    auto v = Ask("getRcString", {key, fallback});
    return v ? platform::JavaString(*v) : QySdkVantorEditor::GetRcString(key, fallback);
}
// The fallback is also given to the conversion of the result, besides going to the plugin or the
// editor class. GetRcInt works the same way.
double QySdkAndroid::GetRcDouble(const std::string& key, double fallback) {
    auto v = Ask("getRcDouble", {key, fallback});
    return v ? platform::JavaDouble(*v, fallback) : QySdkVantorEditor::GetRcDouble(key, fallback);
}
std::int32_t QySdkAndroid::GetRcInt(const std::string& key, std::int32_t fallback) {
    auto v = Ask("getRcInt", {key, fallback});
    return v ? platform::JavaInt(*v, fallback) : QySdkVantorEditor::GetRcInt(key, fallback);
}
bool QySdkAndroid::GetRcBool(const std::string& key, bool fallback) {
    auto v = Ask("getRcBool", {key, fallback});
    if (!v) return QySdkVantorEditor::GetRcBool(key, fallback);
    // Tests the held type first, since std::get throws on a mismatch. With a fallback of true, a
    // Java null or a number gives true, while a real false is returned as false.
    return std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}
