/*
 * Keeps one bridge object alive across scenes and passes the Android helper's text messages on as
 * static events. Awake settles which instance survives, fetches the Java object and binds the
 * message names. The three app-open-ad calls go the other way through _brynpPlugin, which is
 * checked for null before use.
 */
#include "startup/BrynManager.h"

#include "core/BrynLog.h"
#include "engine/core/World.h"

void BrynManager::Awake() {
    auto& world = engine::World::Current();
    if (!_instance) {
        _instance = this;
        _receiver = this;
        Init();
    } else if (_instance != this) {
        world.Destroy(GetObject());
    }
    if (!GetObject()->Parent()) world.DontDestroyOnLoad(GetObject());
    // A duplicate has been handed to Destroy above and stops here, so each message is bound once,
    // on the surviving instance.
    if (_instance != this) return;
    OnMessage("EmitTrackingAgreeEvent", [this](const std::string& t) { EmitTrackingAgreeEvent(t); });
    OnMessage("EmitGoogleOpenAdsShowEvent", [this](const std::string& t) { EmitGoogleOpenAdsShowEvent(t); });
    OnMessage("EmitGoogleOpenAdsDismissEvent",
              [this](const std::string& t) { EmitGoogleOpenAdsDismissEvent(t); });
    OnMessage("SelectImage", [this](const std::string& t) { SelectImage(t); });
    OnMessage("PhotoRequestEnd", [this](const std::string& t) { PhotoRequestEnd(t); });
}

void BrynManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointers of the surviving instance, hence the
    // comparisons.
    if (_instance == this) _instance = nullptr;
    if (_receiver == this) _receiver = nullptr;
}

void BrynManager::Init() {
    _brynpPlugin = platform::JavaRuntime::GetStaticField(AndroidJavaClazzName, "appOpenManager");
}

void BrynManager::InitManager() {
    BrynLog::StaticLog("", "BrynManager=====================================InitManager()");
    if (_instance) return;
    auto* obj = engine::World::Current().CreateObject("BrynManager");
    obj->AddComponent<BrynManager>();
}

void BrynManager::EmitTrackingAgreeEvent(const std::string& trackState) {
    BrynLog::StaticLog("ATT state", "{0}", trackState);
    IdfaTrackStateCallBack.Raise(trackState);
}

void BrynManager::EmitGoogleOpenAdsShowEvent(const std::string& msg) {
    IsOpenAdsShowing = true;
    GoogleOpenAdShowCallBack.Raise(msg);
}

void BrynManager::EmitGoogleOpenAdsDismissEvent(const std::string& msg) {
    IsOpenAdsShowing = false;
    GoogleOpenAdDismissCallBack.Raise(msg);
}

void BrynManager::SelectImage(const std::string& data) {
    OnSelectImage.Raise(data);
}

void BrynManager::PhotoRequestEnd(const std::string& isSuccess) {
    // Only the exact text "true" means success; "True", "1" or an empty text raises false.
    OnPhotoRequestEnd.Raise(isSuccess == "true");
}

void BrynManager::openAdRequest() {
    if (_brynpPlugin) _brynpPlugin->Call("fetchAd", {});
}

void BrynManager::openAdShow() {
    IsOpenAdsShowing = true;
    if (_brynpPlugin) _brynpPlugin->Call("showAdIfAvailable", {});
}

bool BrynManager::openAdIsReady() {
    // Without the Java object this is false, which LaunchManager::RequestCheck reports as nofill.
    return _brynpPlugin && platform::JavaBool(_brynpPlugin->Call("isAdAvailable", {}));
}
