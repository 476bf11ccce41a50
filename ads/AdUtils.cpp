/*
 * Looks up the plugin class and passes the delay to its static method.
 */
#include "ads/AdUtils.h"

#include "platform/android/JavaObject.h"

void AndroidBridge::BackToGame(std::int64_t delay) {
    if (auto plugin = platform::JavaRuntime::FindClass(BackToGameClass))
        plugin->CallStatic("backToGame", {delay});
}
