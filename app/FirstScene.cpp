/*
 * Builds the first scene, and the desktop services it runs on, from one JSON settings object.
 * BuildFirstScene installs the services first, then makes TestManager, whose switches decide on
 * automation, test keys and the game configuration, then the remaining objects, with the game's
 * entry last. The installed services and the current world are global state: Firebase, messaging,
 * analytics and sign-in are kept if already present, while the desktop helper and the ad simulator
 * are installed on each call.
 */
#include "app/FirstScene.h"

#include <nlohmann/json.hpp>

#include "ads/ConsentTestKeys.h"
#include "ads/FirebaseService.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/MonoService.h"
#include "core/ShowLogUtil.h"
#include "core/TestManager.h"
#include "core/Util.h"
#include "engine/automation/AutomationAgent.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "online/AppleLoginService.h"
#include "online/NetInfoService.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/android/DesktopVantorHelper.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/firebase/DesktopFirebase.h"
#include "platform/links/FollowingLinkOpener.h"
#include "platform/messaging/DesktopMessaging.h"
#include "platform/signin/DesktopSignInKit.h"
#include "puzzle/NetImgService.h"
#include "startup/BrynManager.h"
#include "startup/LaunchManager.h"
#include "startup/MainEnter.h"
#include "startup/VantorNativeInterface.h"
#include "ui/BarTestKeys.h"

namespace app {

namespace {
// Scene objects are made inactive, their switches set, then activated: that is when they wake.
template <class T>
T* Place(const char* name) {
    auto& world = engine::World::Current();
    auto* obj = world.CreateObject(name);
    // Has to come before AddComponent, or the component would wake before the caller has set its
    // switches. The object is returned inactive, so the caller must activate it.
    obj->SetActive(false);
    auto* c = obj->AddComponent<T>();
    // Set while the object is inactive, so the component finds it on waking. A type without this
    // field does not compile here.
    c->IsPersistence = true;
    return c;
}

// Unlike Place, this leaves the object active, so the component can wake inside AddComponent;
// whatever it needs then must already exist.
template <class T>
T* PlainObject(const char* name) {
    auto& world = engine::World::Current();
    auto* obj = world.CreateObject(name);
    world.DontDestroyOnLoad(obj);
    return obj->AddComponent<T>();
}

// A value of another type counts as absent: "false" as a string or 0 as a number gives the
// fallback.
bool Flag(const nlohmann::json& section, const char* key, bool fallback) {
    auto it = section.find(key);
    return it != section.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The desktop stands in for the phone: the helper object, the package and the screen facts.
void InstallDesktopPlatform(const nlohmann::json& settings) {
    // The contains test is needed because operator[] on a const object requires the key to exist.
    nlohmann::json section = settings.contains("Platform") ? settings["Platform"] : nlohmann::json::object();
    platform::DesktopHelperSettings helper;
    helper.dataFolder = engine::Paths::PersistentDataPath();
    // Without a usable path the helper keeps the default of its settings type.
    if (auto it = section.find("PicturesFolder"); it != section.end() && it->is_string())
        helper.picturesFolder = it->get<std::string>();
    helper.notificationPermission = Flag(section, "NotificationPermission", true);
    helper.writePermission = Flag(section, "WritePermission", true);
    helper.readPermission = Flag(section, "ReadPermission", true);
    if (auto it = section.find("PickedPicture"); it != section.end() && it->is_string())
        helper.pickedPicture = it->get<std::string>();
    auto game = settings.value("GameConfig", nlohmann::json::object());
    // Unlike Flag, value() falls back only for an absent key; a present value that cannot be
    // converted throws, and nothing here catches it.
    helper.storeUrl = game.value("URL_Store", "");
    platform::DesktopVantorHelper::Install(helper);

    platform::PackageInfo package;
    package.versionName = NetInfoService::AppVersion();
    // A version name without a readable number must not stop the start-up: an exception from
    // ExtractFigure gives code 0.
    try {
        package.versionCode = Util::ExtractFigure(package.versionName);
    } catch (const std::exception&) {
        package.versionCode = 0;
    }
    platform::JavaRuntime::SetPackageInfo(package);
    // is_number accepts integers and fractions, so 320 and 320.0 work alike; without a number the
    // runtime's own value stays.
    if (auto it = section.find("ScreenDpi"); it != section.end() && it->is_number())
        platform::JavaRuntime::SetScreenDpi(it->get<float>());

    auto remote = settings.value("RemoteConfig", nlohmann::json::object());
    platform::DesktopFirebaseSettings firebase;
    firebase.dataFolder = engine::Paths::PersistentDataPath();
    firebase.url = remote.value("Url", "");
    firebase.dependenciesAvailable = Flag(remote, "DependenciesAvailable", true);
    // Services already installed (a test's doubles) stay.
    if (!platform::Firebase::Current())
        platform::Firebase::Install(std::make_shared<platform::DesktopFirebase>(firebase));

    auto push = settings.value("Push", nlohmann::json::object());
    platform::DesktopMessagingSettings messaging;
    messaging.dataFolder = engine::Paths::PersistentDataPath();
    messaging.url = push.value("Url", "");
    // The field's own default is passed as the fallback, so the number is kept in one place, in
    // the settings type. The size, retry and timeout settings below do the same.
    messaging.pollSeconds = push.value("PollSeconds", messaging.pollSeconds);
    if (!platform::Messaging::Current())
        platform::Messaging::Install(std::make_shared<platform::DesktopMessaging>(messaging));

    auto analytics = settings.value("Analytics", nlohmann::json::object());
    platform::analytics::DesktopAnalyticsSettings services;
    services.dataFolder = engine::Paths::PersistentDataPath();
    services.maxFileBytes = analytics.value("MaxFileBytes", services.maxFileBytes);
    services.retrySeconds = analytics.value("RetrySeconds", services.retrySeconds);
    // Just the thinking member is tested, so services installed beforehand count as present only
    // if that member is filled.
    if (!platform::analytics::Services::Current().thinking)
        platform::analytics::Services::Install(platform::analytics::DesktopServices(services));
}

// The sign-in kit: each provider's endpoints and client id from its settings ("SignInGoogle", ...).
void InstallSignInKit(const nlohmann::json& settings) {
    // Leaves before the credential store is created, so a kit installed earlier causes no second
    // store.
    if (platform::SignInKit::Current()) return;
    auto section = settings.value("SignIn", nlohmann::json::object());
    platform::DesktopSignInSettings kit;
    kit.timeoutSeconds = section.value("TimeoutSeconds", kit.timeoutSeconds);
    // A folder of its own, so that its store never shares files with the save file's.
    kit.store = platform::CredentialStore::CreateDefault(engine::Paths::PersistentDataPath() + "/signin");
    for (auto provider : {platform::SignInProvider::Google, platform::SignInProvider::Facebook,
                          platform::SignInProvider::Apple}) {
        auto it = settings.find(std::string("SignIn") + platform::SignInProviderName(provider));
        // A provider without an object section gets no entry in kit.providers. FromJson takes text
        // here, hence the dump.
        if (it != settings.end() && it->is_object())
            kit.providers[provider] = platform::DesktopSignInSettings::FromJson(it->dump());
    }
    platform::SignInKit::Install(std::make_shared<platform::DesktopSignInKit>(std::move(kit)));
}

// The ad plugin: its units are the ids of the ad accounts, its remote values those the app fetched.
void InstallAdSimulator(const nlohmann::json& settings) {
    // Units that FromJson may have set are kept unless an account id below is the same.
    auto ads = platform::AdSimulatorSettings::FromJson(
        settings.contains("AdPlugin") ? settings["AdPlugin"] : nlohmann::json::object());
    ads.dataFolder = engine::Paths::PersistentDataPath();
    nlohmann::json units = settings.contains("AdConfig") ? settings["AdConfig"] : nlohmann::json::object();
    const std::pair<const char*, const char*> formats[] = {{"MaxBannerId", "banner"},
                                                           {"MaxInterstitialId", "interstitial"},
                                                           {"MaxRewardedId", "rewarded"},
                                                           {"AdmobBannerId", "banner"},
                                                           {"AdmobInterstitialId", "interstitial"},
                                                           {"AdmobRewardedId", "rewarded"}};
    // The map is keyed by the ad id, not the settings key, so for an id listed twice the later row
    // wins: "a" as both MaxBannerId and AdmobRewardedId ends up as rewarded.
    for (auto [key, format] : formats)
        if (auto it = units.find(key); it != units.end() && it->is_string())
            ads.units[it->get<std::string>()] = format;
    // FirebaseService is looked up at each question, not here, so the simulator sees remote values
    // fetched after this installation.
    ads.remote = [](const std::string& key) -> std::optional<std::string> {
        return FirebaseService::Instance().GetStringRemoteConfig(key);
    };
    platform::AdSimulator::Install(std::move(ads));
}
}  // namespace

// The installs come first because objects made further down can use the services as soon as they
// wake. With startGame false the scene is the same but without MainEnter, so a caller can have the
// objects without the start-up.
void BuildFirstScene(const nlohmann::json& settings, int automationPort, bool startGame) {
    InstallDesktopPlatform(settings);
    InstallAdSimulator(settings);
    InstallSignInKit(settings);

    auto* test = Place<TestManager>("TestManager");
    // Applied before the first read of Product and NetProduct below; moved later, the automation
    // agent, the test keys and the game configuration would follow the defaults.
    if (settings.contains("TestManager")) test->ApplySettings(settings["TestManager"]);
    auto* agent = test->GetObject()->AddComponent<engine::AutomationAgent>();
    agent->SetPort(automationPort);
    // The probes report work still under way. The lambdas run later, so they may name Loom
    // although its object is made further down.
    engine::AutomationAgent::AddIdleProbe("main-thread queue", [] { return Loom::QueuedCount(); });
    engine::AutomationAgent::AddIdleProbe("background jobs",
                                          [] { return static_cast<std::size_t>(Loom::BackgroundCount()); });
    engine::AutomationAgent::AddIdleProbe("requests",
                                          [] { return engine::HttpClient::Shared().Outstanding(); });
    // Switched while the object is still inactive, so in a product build the agent is already
    // disabled when the object wakes. The same holds for the two key components below.
    agent->SetEnabled(!test->Product);
    test->GetObject()->AddComponent<ConsentTestKeys>()->SetEnabled(!test->Product);
    test->GetObject()->AddComponent<BarTestKeys>()->SetEnabled(!test->Product);
    test->GetObject()->SetActive(true);
    test->ShowLogCheck();
    // Test builds may let a background fetch play the browser, so that sign-in runs headless.
    if (!test->Product &&
        settings.value("Platform", nlohmann::json::object()).value("LinkOpener", "") == "follow")
        platform::LinkOpener::Install(std::make_shared<platform::FollowingLinkOpener>());
    // After the build switches: MAIN_URL follows NetProduct.
    GameConfig::ApplySettings(
        settings.contains("GameConfig") ? settings["GameConfig"] : nlohmann::json::object(),
        test->NetProduct);

    auto& world = engine::World::Current();
    // Loom has the main-thread queue counted by the first probe; its object stands before the
    // services below wake.
    auto* loomObj = world.CreateObject("Loom");
    loomObj->AddComponent<Loom>();
    world.DontDestroyOnLoad(loomObj);

    // The braced list is evaluated in full, left to right, before the loop body runs: the five
    // objects exist before the first one wakes, and they wake in the written order. The casts give
    // the list its single element type.
    for (auto* c : {static_cast<engine::Component*>(Place<MonoService>("MonoService")),
                    static_cast<engine::Component*>(Place<ShowLogUtil>("ShowLogUtil")),
                    static_cast<engine::Component*>(Place<LaunchManager>("LaunchManager")),
                    static_cast<engine::Component*>(Place<NetImgService>("NetImgService")),
                    static_cast<engine::Component*>(Place<AppleLoginService>("AppleLoginService"))})
        c->GetObject()->SetActive(true);
    // These two are active from the start, so they come after the five services have been
    // activated.
    PlainObject<BrynManager>("BrynManager");
    PlainObject<VantorNativeInterface>("VantorNativeInterface");
    // Last: its start runs the start-up over everything above.
    if (startGame) PlainObject<MainEnter>("MainEnter");
}

}  // namespace app
