#include "platform/android/DesktopVantorHelper.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string Arg(const JavaArgs& args, std::size_t i) {
    return i < args.size() ? JavaString(args[i]) : std::string();
}

std::string NewUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        int d = hex(rd);
        if (i == 12) d = 4;            // version 4
        if (i == 16) d = 8 | (d & 3);  // RFC 4122 variant
        out += digits[d];
    }
    return out;
}

// A file name that cannot leave the pictures folder.
bool PlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void Answer(const char* receiver, const char* method, const std::string& text) {
    engine::World::Current().SendMessage(receiver, method, text);
}
}  // namespace

DesktopVantorHelper::DesktopVantorHelper(DesktopHelperSettings settings) : _settings(std::move(settings)) {}

std::string DesktopVantorHelper::PicturesFolder() const {
    if (!_settings.picturesFolder.empty()) return _settings.picturesFolder;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return std::string(xdg) + "/Quilbex";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures/Quilbex";
}

std::string DesktopVantorHelper::DeviceId() {
    std::lock_guard lock(_idMutex);
    fs::path file = fs::path(_settings.dataFolder) / DeviceIdFile;
    {
        std::ifstream in(file);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    std::string id = NewUuid();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    if (!out)
        engine::Logger::Error("DesktopVantorHelper: the device id could not be stored in " + file.string());
    return id;
}

JavaValue DesktopVantorHelper::SaveImage(const JavaArgs& args) {
    std::string name = Arg(args, 0);
    const auto* bytes = args.size() > 1 ? std::get_if<std::vector<std::uint8_t>>(&args[1]) : nullptr;
    bool ok = false;
    if (!PlainFileName(name)) {
        engine::Logger::Error("DesktopVantorHelper: refused to save a picture named \"" + name + "\"");
    } else if (!bytes || bytes->empty()) {
        engine::Logger::Error("DesktopVantorHelper: no picture bytes for " + name);
    } else {
        if (fs::path(name).extension().empty()) name += ".png";
        fs::path folder = PicturesFolder();
        std::error_code ec;
        fs::create_directories(folder, ec);
        fs::path tmp = folder / (name + ".part");
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
            ok = static_cast<bool>(out);
        }
        if (ok) fs::rename(tmp, folder / name, ec);
        if (!ok || ec) {
            fs::remove(tmp, ec);
            ok = false;
            engine::Logger::Error("DesktopVantorHelper: the picture could not be written to " +
                                  folder.string());
        } else {
            engine::Logger::Info("DesktopVantorHelper: picture saved to " + (folder / name).string());
        }
    }
    Answer(ReceiverName, "OnPhotoSaveCallback", ok ? "true" : "false");
    return {};
}

JavaValue DesktopVantorHelper::Call(const std::string& method, const JavaArgs& args) {
    if (method == "GetUUID") return DeviceId();
    if (method == "HaveNotificatoinPermission" || method == "HaveNotificatoinLimits")
        return _settings.notificationPermission;
    if (method == "HaveWritePermission") return _settings.writePermission;
    if (method == "HaveReadPermission") return _settings.readPermission;
    if (method == "RequestWritePermission") {
        Answer(ReceiverName, "OnAskPhotoCallback", _settings.writePermission ? "true" : "false");
        return {};
    }
    if (method == "RequestReadPermission") {
        Answer(AppOpenReceiverName, "PhotoRequestEnd", _settings.readPermission ? "true" : "false");
        return {};
    }
    if (method == "SaveImage") return SaveImage(args);
    if (method == "Vibrate") {
        int ms = !args.empty() && std::holds_alternative<std::int32_t>(args[0])
                     ? std::get<std::int32_t>(args[0])
                     : 0;
        engine::Logger::Info("DesktopVantorHelper: vibrate " + std::to_string(ms) + " ms");
        return {};
    }
    if (method == "ShareGame" || method == "ShareText") {
        engine::Logger::Info("DesktopVantorHelper: share \"" + Arg(args, 0) + "\"");
        return {};
    }
    if (method == "RateUs" || method == "ShowOption" || method == "PickFromGallery" ||
        method == "InstallReferrer" || method == "RequestNotificationPermission" || method == "ScanFile") {
        engine::Logger::Info("DesktopVantorHelper: " + method + (args.empty() ? "" : " " + Arg(args, 0)));
        return {};
    }
    engine::Logger::Warn("DesktopVantorHelper: no method " + method);
    return {};
}

std::string DesktopVantorHelper::CountryOfLocale(const std::string& locale) {
    auto under = locale.find('_');
    if (under == std::string::npos) return {};
    std::string country = locale.substr(under + 1);
    auto end = country.find_first_of(".@");
    if (end != std::string::npos) country.resize(end);
    return country;
}

void DesktopVantorHelper::Install(DesktopHelperSettings settings) {
    JavaRuntime::SetStaticField("com.halvren.brynsdk.VantorHelper", "instance",
                                std::make_shared<DesktopVantorHelper>(std::move(settings)));
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    JavaRuntime::SetDefaultLocaleCountry(CountryOfLocale(locale));
}

}  // namespace platform
