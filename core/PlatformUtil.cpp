/*
 * Forwards device questions and requests to the Android helper, and keeps state of its own where
 * an answer comes later or is worth remembering. A picture save runs in two halves: SaveImage
 * encodes, hands over and queues the caller's callback, and OnPhotoSaved later takes the oldest
 * callback for each answer. The save handler leaves the event once the queue is empty. Toasts go
 * to the installed handler, or to the log without one.
 */
#include "core/PlatformUtil.h"

#include "core/AndroidNativeInterface.h"
#include "core/BrynLog.h"
#include "core/Loom.h"
#include "core/ReceiverEvents.h"
#include "core/Util.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Screen.h"
#include "platform/android/JavaObject.h"

GEnum::DeviceType PlatformUtil::DeviceType() {
    // None doubles as the mark for not computed yet, which is what ResetDeviceType relies on.
    if (_deviceType == GEnum::DeviceType::None) _deviceType = CheckDeviceType();
    return _deviceType;
}

GEnum::DeviceType PlatformUtil::CheckDeviceType() {
    return Util::DeviceTypeFor(engine::Screen::Width(), engine::Screen::Height(),
                               platform::JavaRuntime::GetScreenDpi());
}

std::string PlatformUtil::GetUUIDInKeychain() {
    return AndroidNativeInterface::inst().GetUUID();
}
std::string PlatformUtil::GetCurrentCountry() {
    return AndroidNativeInterface::inst().GetCurrentCountry();
}
std::int32_t PlatformUtil::GetBuildCode() {
    return AndroidNativeInterface::inst().GetBuildCode();
}
std::string PlatformUtil::StreamingAssetsdPath() {
    return engine::Paths::StreamingAssetsPath();
}

void PlatformUtil::RateUs() {
    AndroidNativeInterface::inst().RateUs();
}
void PlatformUtil::ShowOption() {
    AndroidNativeInterface::inst().ShowOption();
}
void PlatformUtil::PickFromGallery() {
    AndroidNativeInterface::inst().PickFromGallery();
}
bool PlatformUtil::HaveNotificatoinPermission() {
    return AndroidNativeInterface::inst().HaveNotificatoinPermission();
}
bool PlatformUtil::HaveNotificatoinLimits() {
    return AndroidNativeInterface::inst().HaveNotificatoinLimits();
}

void PlatformUtil::RequestNotificationPermission(std::function<void(const std::string&)>) {
    // The system shows its own request; on this platform no token comes back through it.
    BrynLog::StaticLog("Notification", "RequestNotificationPermission");
}

void PlatformUtil::IOSPushToken(std::function<void(const std::string&)> callback) {
    // The callback travels as a parameter, not a capture: the coroutine keeps its parameters in
    // its own frame, while the lambda object is gone when this function returns.
    auto routine = [](std::function<void(const std::string&)> cb) -> engine::Routine {
        co_await engine::NextFrame{};
        if (cb) cb("");
    };
    Loom::Current()->StartRoutine(routine(std::move(callback)));
}

void PlatformUtil::Vibrate(std::int32_t time) {
    AndroidNativeInterface::inst().Vibrate(time);
}
void PlatformUtil::RequestPhotoPermission() {
    AndroidNativeInterface::inst().RequestWritePermission();
}
bool PlatformUtil::HavePhotoWritePermission() {
    return AndroidNativeInterface::inst().HaveWritePermission();
}
void PlatformUtil::RequestPhotoReadPermission() {
    AndroidNativeInterface::inst().RequestReadPermission();
}
bool PlatformUtil::HavePhotoReadPermission() {
    return AndroidNativeInterface::inst().HaveReadPermission();
}

void PlatformUtil::RefreshScreenShot(const std::string& url, const std::string&,
                                     const std::vector<std::uint8_t>&) {
    // Only url counts on this platform; the other two arguments are ignored.
    AndroidNativeInterface::inst().ScanFile(url);
}

void PlatformUtil::SaveImage(const std::string& fileName, const engine::Texture& texture,
                             SaveResult onSaved) {
    BrynLog::StaticLog("SAVEIMAGE", "SaveImage {0}", fileName);
    // Captures onSaved by reference, so it serves only the early failures below, before onSaved is
    // moved into the queue.
    auto report = [&onSaved](bool saved, const std::string& error) {
        if (onSaved) onSaved(saved, error);
    };
    std::vector<std::uint8_t> png;
    std::string error;
    if (!texture.EncodeToPng(png, error)) {
        // Nothing half-made reaches the gallery.
        BrynLog::StaticLogError("SAVEIMAGE", "the picture {0} could not be encoded: {1}", fileName, error);
        report(false, "encode: " + error);
        return;
    }
    if (!AndroidNativeInterface::inst().SaveImage(fileName, png)) {
        report(false, "no gallery helper");
        return;
    }
    // With a save already waiting the handler is there, and adding it again would take two
    // callbacks for a single answer.
    if (!VantorNativeInterfaceEvents::OnPhotoSaveCallbackCallBack.HasSubscribers())
        VantorNativeInterfaceEvents::OnPhotoSaveCallbackCallBack.Add(&PlatformUtil::OnPhotoSaved);
    // An empty callback is queued too, so that answers and saves stay matched one to one.
    _pendingSaves.push_back(std::move(onSaved));
}

void PlatformUtil::OnPhotoSaved(const std::string& result) {
    if (_pendingSaves.empty()) return;
    // The callback leaves the queue, and with the last one the handler leaves the event, before
    // the call below, so the callback may itself start another SaveImage.
    auto done = std::move(_pendingSaves.front());
    _pendingSaves.erase(_pendingSaves.begin());
    if (_pendingSaves.empty())
        VantorNativeInterfaceEvents::OnPhotoSaveCallbackCallBack.Remove(&PlatformUtil::OnPhotoSaved);
    // Any text other than exactly "true" counts as a failure and reaches the callback behind
    // "gallery: ".
    bool saved = result == "true";
    if (!saved) BrynLog::StaticLogError("SAVEIMAGE", "the gallery did not take the picture: {0}", result);
    if (done) done(saved, saved ? std::string() : "gallery: " + result);
}

void PlatformUtil::ForgetPendingSaves() {
    _pendingSaves.clear();
    // The dropped callbacks are never called; unsubscribing lets the next SaveImage start afresh.
    VantorNativeInterfaceEvents::OnPhotoSaveCallbackCallBack.Remove(&PlatformUtil::OnPhotoSaved);
}

void PlatformUtil::PhotoAskCallBack(const std::string& result) {
    if (result == "true") {
        // A grant with no picture waiting saves nothing.
        if (_textureTemp) SaveImage(_fileNameTemp, *_textureTemp);
    } else {
        ShowToast("toast_no_permission");
    }
    // Serves one answer per subscription, whichever way it went, so each new request has to add it
    // again.
    VantorNativeInterfaceEvents::OnAskPhotoCallbackCallBack.Remove(&PlatformUtil::PhotoAskCallBack);
}

void PlatformUtil::SetToastHandler(std::function<void(const std::string&)> handler) {
    _toastHandler = std::move(handler);
}

void PlatformUtil::ShowToast(const std::string& text) {
    if (_toastHandler) {
        _toastHandler(text);
        return;
    }
    BrynLog::StaticLogError("PlatformUtil", "no toast handler is set; the toast {0} is only logged", text);
}
