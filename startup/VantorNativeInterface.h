// startup/VantorNativeInterface.h: the scene object the Android helper answers to: the push token, the
// install referrer and the photo permission arrive here as messages of one text, on the main thread.
#pragma once
#include <string>

#include "core/ReceiverEvents.h"
#include "engine/core/Object.h"

class VantorNativeInterface : public engine::Component, public VantorNativeInterfaceEvents {
public:
    void SetDeviceToken(const std::string& token);
    void InstallReferrrerCallBack(const std::string& trackerName);
    void OnAskPhotoCallback(const std::string& result);
    void OnPhotoSaveCallback(const std::string& result);

protected:
    // Binds the four messages by name.
    void Awake() override;
};
