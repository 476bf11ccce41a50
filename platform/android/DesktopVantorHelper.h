// platform/android/DesktopVantorHelper.h: the Android helper on a desktop. The device id is kept in the data
// folder, permissions are granted or refused by setting, vibration, sharing and the store page are logged,
// saved pictures go to the user's pictures folder, rating opens the store page and the gallery picker is the
// desktop's file chooser. Answers come back as messages to the receiver objects,
// delivered on the main thread.
#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/JavaObject.h"

namespace platform {

struct DesktopHelperSettings {
    std::string dataFolder;      // where the device id is kept
    std::string picturesFolder;  // empty: $XDG_PICTURES_DIR/Quilbex, else ~/Pictures/Quilbex
    bool notificationPermission = true;
    bool writePermission = true;
    bool readPermission = true;
    std::string storeUrl;       // RateUs opens it: a desktop has no in-app rating
    std::string pickedPicture;  // non-empty: PickFromGallery answers this path at once (scripted runs)
};

class DesktopVantorHelper : public JavaObject {
public:
    // The receiver objects the helper answers to.
    static constexpr const char* ReceiverName = "VantorNativeInterface";
    static constexpr const char* AppOpenReceiverName = "BrynManager";
    static constexpr const char* DeviceIdFile = "DeviceId.txt";

    explicit DesktopVantorHelper(DesktopHelperSettings settings);

    JavaValue Call(const std::string& method, const JavaArgs& args) override;

    // The folder SaveImage writes to.
    std::string PicturesFolder() const;

    // Registers the helper as the static field "instance" of "com.halvren.brynsdk.VantorHelper" and the
    // desktop's package, locale country and screen facts.
    static void Install(DesktopHelperSettings settings);
    // The country part of a POSIX locale name ("de_AT.UTF-8" gives "AT"); empty when it has none.
    static std::string CountryOfLocale(const std::string& locale);

private:
    std::string DeviceId();
    JavaValue SaveImage(const JavaArgs& args);
    void PickFromGallery();

public:
    // The picture chooser programs tried in order, each with its arguments: zenity, then kdialog; images
    // only.
    static std::vector<std::vector<std::string>> ChooserCommands();
    // Runs `argv` (no shell) and gives its standard output's first line: empty on cancel, nothing when the
    // program could not run.
    static std::optional<std::string> RunChooser(const std::vector<std::string>& argv);

private:
    DesktopHelperSettings _settings;
    std::mutex _idMutex;
};

}  // namespace platform
