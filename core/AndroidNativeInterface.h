// core/AndroidNativeInterface.h: calls into the publisher's Android helper by method name. Without the helper
// every call does nothing and every query answers false or empty.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "platform/android/JavaObject.h"

class AndroidNativeInterface : public BrynSingleton<AndroidNativeInterface> {
public:
    static constexpr const char* HelperClass = "com.halvren.brynsdk.VantorHelper";

    // The one interface object; the helper is bound when it is first made.
    static AndroidNativeInterface& inst() { return Instance(); }
    const std::shared_ptr<platform::JavaObject>& plugin() const { return _plugin; }

    void ShareGame(const std::string& content);
    void ShareText(const std::string& des);
    void RateUs();
    bool HaveNotificatoinPermission();
    void RequestNotificationPermission();
    void Vibrate(std::int32_t time);
    void ShowOption();
    std::string GetUUID();
    void RequestWritePermission();
    bool HaveWritePermission();
    void RequestReadPermission();
    bool HaveReadPermission();
    void PickFromGallery();
    void ScanFile(const std::string& url);
    void InstallReferrer();
    bool HaveNotificatoinLimits();
    // False when no helper took the picture.
    bool SaveImage(const std::string& fileName, const std::vector<std::uint8_t>& imgBytes);

    // Straight from the system rather than the helper.
    std::int32_t GetBuildCode();
    std::string GetCurrentCountry();

private:
    friend class BrynSingleton<AndroidNativeInterface>;
    AndroidNativeInterface();
    platform::JavaValue Call(const char* method, platform::JavaArgs args = {});

    std::shared_ptr<platform::JavaObject> _plugin;
};
