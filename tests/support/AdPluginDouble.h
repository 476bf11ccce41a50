// A recording ad plugin for tests: the plugin, token-builder, Bundle and back-to-game classes as scripted
// doubles, known unit ids, and callback texts delivered straight to the callback object.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdConfig.h"
#include "ads/AdUtils.h"
#include "ads/QyAdHandler.h"
#include "ads/QySdkAndroid.h"
#include "ads/QySdkCallbacks.h"
#include "platform/android/ScriptedJavaObject.h"

// Replaces the Java classes behind the ad code with scripted ones, so a test can set their
// answers, count the calls made to them and play the plugin's callbacks. Construction configures
// the ad ids and registers the classes, so create it before the code under test reaches the
// plugin. Initialise then starts the handler and reports the plugin ready, after which Send
// delivers further callbacks. Destruction drops the callback subscriptions.
struct AdPluginDouble {
    static constexpr const char* MaxBanner = "maxbanner0000001";
    static constexpr const char* MaxInter = "maxinter00000002";
    static constexpr const char* MaxRewarded = "maxrv00000000003";
    static constexpr const char* AdmobBanner = "ca-app-pub-0000000000000001/1000000001";
    static constexpr const char* AdmobInter = "ca-app-pub-0000000000000001/1000000002";
    static constexpr const char* AdmobRewarded = "ca-app-pub-0000000000000001/1000000003";

    // Shared with the Java runtime, which is given the same objects in the constructor; calls made
    // through the runtime are therefore recorded where the test can read them.
    std::shared_ptr<platform::ScriptedJavaClass> plugin = std::make_shared<platform::ScriptedJavaClass>();
    std::shared_ptr<platform::ScriptedJavaClass> builder = std::make_shared<platform::ScriptedJavaClass>();
    std::shared_ptr<platform::ScriptedJavaClass> bundle = std::make_shared<platform::ScriptedJavaClass>();
    std::shared_ptr<platform::ScriptedJavaClass> backToGame = std::make_shared<platform::ScriptedJavaClass>();

    AdPluginDouble() {
        AdConfig::Configure({{"MaxBannerId", MaxBanner},
                             {"MaxInterstitialId", MaxInter},
                             {"MaxRewardedId", MaxRewarded},
                             {"AdmobBannerId", AdmobBanner},
                             {"AdmobInterstitialId", AdmobInter},
                             {"AdmobRewardedId", AdmobRewarded},
                             {"AndroidAppAdId", std::string(86, 'k')}});
        platform::JavaRuntime::SetClass(QySdkAndroid::PluginClass, plugin);
        platform::JavaRuntime::SetClass(QySdkAndroid::TokensBuilderClass, builder);
        platform::JavaRuntime::SetClass(QySdkAndroid::BundleClass, bundle);
        platform::JavaRuntime::SetClass(AndroidBridge::BackToGameClass, backToGame);
        builder->ChainNewObjects(true);
        // Default answers by method name, which a test may replace through Calls().
        Calls().Answer("getRcBool", true);
        Calls().Answer("getRcInt", 0);
        Calls().Answer("getPlatform", 0);
        // The plugin claims to be initialised from the start, but the callback that announces it
        // is sent only by Initialise.
        Calls().Answer("isSdkInitialized", true);
    }
    // The subscriptions are static and would outlive this object, so handlers from one test would
    // still be called in the next.
    ~AdPluginDouble() { QySdkCallbacks::ClearAllEvents(); }

    // The static side of the plugin class, used both to script answers and to read the recorded
    // calls.
    platform::ScriptedJavaObject& Calls() { return plugin->Statics(); }
    std::size_t Count(const std::string& method) { return Calls().CallsOf(method).size(); }

    void Send(const nlohmann::json& text) {
        // Must come first: Instance() is used on the next line without a check.
        QySdkAndroid::AndroidPlugin();  // makes the callback object
        // Callbacks reach the game as text, so the JSON is serialised and goes through the same
        // parsing as a real one. It is handled before Send returns.
        QySdkCallbacks::Instance()->OnQyCallback(text.dump());
    }
    // Shorthand for a callback about one ad unit: the type and id become {"type": ..., "ad_id":
    // ...}. Pass one of the ids above to match the configured units.
    void Send(const char* type, const std::string& id) { Send({{"type", type}, {"ad_id", id}}); }
    // The handler started and the plugin reporting itself initialised.
    void Initialise() {
        // The handler is started before the plugin reports ready, so it is there to receive the
        // callback.
        QyAdHandler::Instance().InitSDK();
        Send({{"type", "OnSdkInitializedCallback"}});
    }
};
