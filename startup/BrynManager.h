// startup/BrynManager.h: the scene object "BrynManager" through which the Android helper for app-open ads and
// the photo picker talks to the game. Incoming messages become static events; three calls reach the app-open
// ad.
#pragma once
#include <memory>
#include <string>

#include "core/ReceiverEvents.h"
#include "engine/core/Object.h"
#include "platform/android/JavaObject.h"

class BrynManager : public engine::Component, public BrynManagerEvents {
public:
    static BrynManager* Instance() { return _instance; }

    bool IsOpenAdsShowing = false;
    std::string AndroidJavaClazzName = "com.mopub.mobileads.MyApplication";

    void EmitTrackingAgreeEvent(const std::string& trackState);
    void EmitGoogleOpenAdsShowEvent(const std::string& msg);
    void EmitGoogleOpenAdsDismissEvent(const std::string& msg);
    void SelectImage(const std::string& data);
    void PhotoRequestEnd(const std::string& isSuccess);

    void openAdRequest() override;
    void openAdShow() override;
    bool openAdIsReady() override;

    void Init();
    // Makes the scene object when there is none; the first scene normally has it.
    static void InitManager();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline BrynManager* _instance = nullptr;
    std::shared_ptr<platform::JavaObject> _brynpPlugin;
};
