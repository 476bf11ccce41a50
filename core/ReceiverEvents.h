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
};

struct VantorNativeInterfaceEvents {
    static inline StaticEvent<const std::string&> OnAskPhotoCallbackCallBack;
};
