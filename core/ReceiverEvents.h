// core/ReceiverEvents.h: what the Android helper reports through the scene receivers of start-up. The
// receivers (`BrynManager`, `VantorNativeInterface`) derive from these, so each event keeps its name on its
// receiver, while code below start-up subscribes here without knowing the receivers.
#pragma once
#include <string>

#include "core/StaticEvent.h"

struct BrynManagerEvents {
    static inline StaticEvent<const std::string&> IdfaTrackStateCallBack;
    static inline StaticEvent<const std::string&> GoogleOpenAdShowCallBack;
    static inline StaticEvent<const std::string&> GoogleOpenAdDismissCallBack;
    static inline StaticEvent<const std::string&> OnSelectImage;
    static inline StaticEvent<bool> OnPhotoRequestEnd;

    // The app-open ad calls of the live receiver, for code below start-up; none while no receiver lives.
    static BrynManagerEvents* Receiver() { return _receiver; }
    virtual void openAdRequest() = 0;
    virtual void openAdShow() = 0;
    virtual bool openAdIsReady() = 0;

protected:
    ~BrynManagerEvents() = default;
    static inline BrynManagerEvents* _receiver = nullptr;
};

struct VantorNativeInterfaceEvents {
    static inline StaticEvent<const std::string&> OnAskPhotoCallbackCallBack;
    // The helper's answer to a picture save: "true" when it is in the gallery.
    static inline StaticEvent<const std::string&> OnPhotoSaveCallbackCallBack;
};
