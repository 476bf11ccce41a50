/*
 * Forwards game requests to a Java helper object by method name. Queries and commands share one
 * route through Call, and queries then convert the returned JavaValue to a C++ type. The last two
 * methods ask the Java runtime directly, so they work without the helper.
 */
#include "core/AndroidNativeInterface.h"

#include "core/BrynLog.h"

// The helper is read once, here. If the static field is still null at that moment, _plugin stays
// empty for this object's whole life, so the Java side must set it before the first inst().
AndroidNativeInterface::AndroidNativeInterface()
    : _plugin(platform::JavaRuntime::GetStaticField(HelperClass, "instance")) {}

// The method name is matched at run time, so the compiler can't catch a name or argument list that
// differs from the Java side.
platform::JavaValue AndroidNativeInterface::Call(const char* method, platform::JavaArgs args) {
    if (!_plugin) return {};
    return _plugin->Call(method, args);
}

void AndroidNativeInterface::ShareGame(const std::string& content) {
    Call("ShareGame", {content});
}
void AndroidNativeInterface::ShareText(const std::string& des) {
    Call("ShareText", {des});
}
void AndroidNativeInterface::RateUs() {
    Call("RateUs");
}
bool AndroidNativeInterface::HaveNotificatoinPermission() {
    // The spelling inside the quotes is what reaches Java; renaming the C++ method doesn't change
    // it.
    return platform::JavaBool(Call("HaveNotificatoinPermission"));
}
void AndroidNativeInterface::RequestNotificationPermission() {
    Call("RequestNotificationPermission");
}
void AndroidNativeInterface::Vibrate(std::int32_t time) {
    Call("Vibrate", {time});
}
void AndroidNativeInterface::ShowOption() {
    Call("ShowOption");
}
std::string AndroidNativeInterface::GetUUID() {
    return platform::JavaString(Call("GetUUID"));
}
void AndroidNativeInterface::RequestWritePermission() {
    Call("RequestWritePermission");
}
bool AndroidNativeInterface::HaveWritePermission() {
    return platform::JavaBool(Call("HaveWritePermission"));
}
void AndroidNativeInterface::RequestReadPermission() {
    Call("RequestReadPermission");
}
bool AndroidNativeInterface::HaveReadPermission() {
    return platform::JavaBool(Call("HaveReadPermission"));
}
void AndroidNativeInterface::PickFromGallery() {
    Call("PickFromGallery");
}
void AndroidNativeInterface::ScanFile(const std::string& url) {
    Call("ScanFile", {url});
}
void AndroidNativeInterface::InstallReferrer() {
    Call("InstallReferrer");
}
bool AndroidNativeInterface::HaveNotificatoinLimits() {
    return platform::JavaBool(Call("HaveNotificatoinLimits"));
}

bool AndroidNativeInterface::SaveImage(const std::string& fileName,
                                       const std::vector<std::uint8_t>& imgBytes) {
    BrynLog::StaticLog("SAVEIMAGE", "{0}", fileName);
    // Tested here as well as in Call, whose empty result would not show that the helper was
    // absent. True means only that the call was made, since its result is dropped.
    if (!_plugin) return false;
    Call("SaveImage", {fileName, imgBytes});
    return true;
}

std::int32_t AndroidNativeInterface::GetBuildCode() {
    return platform::JavaRuntime::GetPackageInfo().versionCode;
}
std::string AndroidNativeInterface::GetCurrentCountry() {
    return platform::JavaRuntime::GetDefaultLocaleCountry();
}
