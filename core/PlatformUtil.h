// core/PlatformUtil.h: the one facade over the Android helper and the device facts.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GEnum.h"

namespace engine {
class Texture;
}

class PlatformUtil {
public:
    // Computed once, on first read.
    static GEnum::DeviceType DeviceType();
    static GEnum::DeviceType CheckDeviceType();

    static std::string GetUUIDInKeychain();
    static std::string GetIDFV() { return ""; }
    static std::int32_t GetIDFAStatus() { return 0; }
    static std::string GetIDFAStr() { return ""; }
    static void RequestIDFAAlert() {}
    static void PickFromGalleryIOS() {}
    static bool IsAppleLoginAvailable() { return false; }
    static std::string GetCurrentCountry();
    static std::int32_t GetBuildCode();
    static std::string StreamingAssetsdPath();

    static void RateUs();
    static void ShowOption();
    static void PickFromGallery();
    static bool HaveNotificatoinPermission();
    static bool HaveNotificatoinLimits();
    // The push token would come to the callback; the Android request never calls it.
    static void RequestNotificationPermission(std::function<void(const std::string&)> callback);
    // Calls back with "" one frame later.
    static void IOSPushToken(std::function<void(const std::string&)> callback);
    static void Vibrate(std::int32_t time);
    static void RequestPhotoPermission();
    static bool HavePhotoWritePermission();
    static void RequestPhotoReadPermission();
    static bool HavePhotoReadPermission();
    static void RefreshScreenShot(const std::string& url, const std::string& path,
                                  const std::vector<std::uint8_t>& imageBytes);
    // Whether the picture reached the gallery, and why not; the helper's answer arrives in a later frame.
    using SaveResult = std::function<void(bool saved, const std::string& error)>;
    // Encodes `texture` as PNG and hands it to the helper. `onSaved` (may be empty) runs once: false at once
    // when the encoding fails or no helper is there, else with the helper's answer.
    static void SaveImage(const std::string& fileName, const engine::Texture& texture,
                          SaveResult onSaved = {});
    // The answer to a write-permission request for the picture waiting in _fileNameTemp/_textureTemp.
    static void PhotoAskCallBack(const std::string& result);

    // A picture waiting for the photo permission.
    static inline std::string _fileNameTemp;
    static inline std::shared_ptr<engine::Texture> _textureTemp;

    // Toasts are drawn by ui/, above this layer: start-up hands the bridge the function that shows one.
    static void SetToastHandler(std::function<void(const std::string& text)> handler);

    // Tests: saves still waiting for the helper's answer are forgotten.
    static void ForgetPendingSaves();
    // Tests: the device class is computed again on the next read.
    static void ResetDeviceType() { _deviceType = GEnum::DeviceType::None; }

private:
    static void ShowToast(const std::string& text);

    static inline GEnum::DeviceType _deviceType = GEnum::DeviceType::None;
    static inline std::function<void(const std::string&)> _toastHandler;
    // Saves handed to the helper, oldest first: the helper answers each in turn.
    static void OnPhotoSaved(const std::string& result);
    static inline std::vector<SaveResult> _pendingSaves;
};
