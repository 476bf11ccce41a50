// ads/AdUtils.h: the back-to-game call that ends an ad on screen after a delay, used when the test switch
// skips ads.
#pragma once
#include <cstdint>

class AndroidBridge {
public:
    static constexpr const char* BackToGameClass = "com.adsdk.workaround.backtogame.Plugin";
    // The game comes back to the front after `delay` milliseconds; nothing without the plugin.
    static void BackToGame(std::int64_t delay);
};

class AdUtils {
public:
    static void BackToGame(std::int64_t delay) { AndroidBridge::BackToGame(delay); }
};
