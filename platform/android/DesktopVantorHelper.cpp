/*
 * Stands in on the desktop for a Java helper object, answering its methods by name. Install places
 * one instance in the Java runtime's static field and sets the default country from the locale;
 * Call then picks the branch for a method name. Simple queries return a value directly, while
 * permission requests and picture work report through Answer, which sends a text message to a
 * named receiver in the current world. Choosing a picture can wait on the player, so it runs on
 * its own thread and tries one chooser after another.
 */
#include "platform/android/DesktopVantorHelper.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/desktop/PortalFileChooser.h"
#include "platform/links/LinkOpener.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// A missing argument reads as an empty string, so callers need no size check.
std::string Arg(const JavaArgs& args, std::size_t i) {
    return i < args.size() ? JavaString(args[i]) : std::string();
}

std::string NewUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        // Hyphens before digits 8, 12, 16 and 20 give the 8-4-4-4-12 layout, 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        int d = hex(rd);
        if (i == 12) d = 4;            // version 4
        // Keeps the two low bits and sets the top ones to binary 10, so the digit is 8, 9, a or b:
        // 14 & 3 is 2, and 8 | 2 is 10, written "a".
        if (i == 16) d = 8 | (d & 3);  // RFC 4122 variant
        out += digits[d];
    }
    return out;
}

// A file name that cannot leave the pictures folder.
bool PlainFileName(const std::string& name) {
    // The dot names hold no separator, so the search below would let them through. A null byte is
    // refused there because system file calls would end the name at it.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void Answer(const char* receiver, const char* method, const std::string& text) {
    engine::World::Current().SendMessage(receiver, method, text);
}
}  // namespace

DesktopVantorHelper::DesktopVantorHelper(DesktopHelperSettings settings) : _settings(std::move(settings)) {}

// A configured folder is used exactly as given; the environment's folders get a subfolder. An
// empty variable counts as unset, and without HOME the path is relative to the working directory.
std::string DesktopVantorHelper::PicturesFolder() const {
    if (!_settings.picturesFolder.empty()) return _settings.picturesFolder;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return std::string(xdg) + "/Quilbex";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures/Quilbex";
}

std::string DesktopVantorHelper::DeviceId() {
    // Held from the read to the write, so two threads asking first at the same time cannot create
    // two different ids.
    std::lock_guard lock(_idMutex);
    fs::path file = fs::path(_settings.dataFolder) / DeviceIdFile;
    {
        std::ifstream in(file);
        std::string id;
        // A missing file or an empty first line falls through to a new id.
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

// Expects the file name first and the bytes second; bytes of another type count as missing. Each
// outcome, refusals included, ends in one "true" or "false" message.
JavaValue DesktopVantorHelper::SaveImage(const JavaArgs& args) {
    std::string name = Arg(args, 0);
    const auto* bytes = args.size() > 1 ? std::get_if<std::vector<std::uint8_t>>(&args[1]) : nullptr;
    bool ok = false;
    if (!PlainFileName(name)) {
        engine::Logger::Error("DesktopVantorHelper: refused to save a picture named \"" + name + "\"");
    } else if (!bytes || bytes->empty()) {
        engine::Logger::Error("DesktopVantorHelper: no picture bytes for " + name);
    } else {
        // Only the name changes, not the bytes: "shot" becomes "shot.png", while "shot.jpg" stays.
        if (fs::path(name).extension().empty()) name += ".png";
        fs::path folder = PicturesFolder();
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Written under a temporary name in the same folder and renamed once the stream is closed,
        // so an unfinished picture does not appear under its final name.
        fs::path tmp = folder / (name + ".part");
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
            ok = static_cast<bool>(out);
        }
        if (ok) fs::rename(tmp, folder / name, ec);
        if (!ok || ec) {
            // This call overwrites ec, so the failure is carried on in ok, which the answer below
            // reads.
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
    // Names are matched letter for letter, so callers must send exactly these spellings.
    if (method == "HaveNotificatoinPermission" || method == "HaveNotificatoinLimits")
        return _settings.notificationPermission;
    if (method == "HaveWritePermission") return _settings.writePermission;
    if (method == "HaveReadPermission") return _settings.readPermission;
    // No prompt is shown: the configured permission is sent as the answer. Write and read requests
    // go to different receivers.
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
        // The type is tested first because std::get throws on a mismatch; a missing or non-int32
        // argument counts as 0.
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
    if (method == "RateUs") {
        if (_settings.storeUrl.empty() || !LinkOpener::Current()->Open(_settings.storeUrl))
            engine::Logger::Warn("DesktopVantorHelper: no store page to open for RateUs");
        return {};
    }
    if (method == "PickFromGallery") {
        PickFromGallery();
        return {};
    }
    // These have no desktop effect beyond a log line with the first argument, if there is one.
    if (method == "ShowOption" || method == "InstallReferrer" || method == "RequestNotificationPermission" ||
        method == "ScanFile") {
        engine::Logger::Info("DesktopVantorHelper: " + method + (args.empty() ? "" : " " + Arg(args, 0)));
        return {};
    }
    engine::Logger::Warn("DesktopVantorHelper: no method " + method);
    return {};
}

// In order of preference. Each program must print the chosen path on its standard output, which
// RunChooser reads.
std::vector<std::vector<std::string>> DesktopVantorHelper::ChooserCommands() {
    return {{"zenity", "--file-selection", "--title=Quilbex", "--file-filter=Images | *.png *.jpg *.jpeg"},
            {"kdialog", "--getopenfilename", ".", "image/png image/jpeg"}};
}

// Gives three results: no value when the chooser could not do its job, so the caller tries the
// next; an empty string when the player cancelled; otherwise the path.
std::optional<std::string> DesktopVantorHelper::RunChooser(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept its own write end open, the read loop would never see the end of the
    // output.
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Read to the end before waitpid; a child blocked on a full pipe would otherwise never
        // exit.
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
    // zenity and kdialog exit with 1 on cancel; other codes mean the program could not show a chooser.
    if (WEXITSTATUS(status) == 1) return std::string();
    if (WEXITSTATUS(status) != 0) return std::nullopt;
    // Keeps the first line only: "/tmp/cat.png\n" becomes "/tmp/cat.png".
    if (auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

void DesktopVantorHelper::PickFromGallery() {
    // A preset picture is answered at once, with no chooser and no thread.
    if (!_settings.pickedPicture.empty()) {
        Answer(AppOpenReceiverName, "SelectImage", _settings.pickedPicture);
        return;
    }
    // The chooser waits for the player; the game's frames go on meanwhile.
    std::thread([] {
        auto deliver = [](const std::string& path) {
            if (path.empty())
                engine::Logger::Info("DesktopVantorHelper: no picture chosen");
            else
                Answer(AppOpenReceiverName, "SelectImage", path);
        };
        // The desktop portal first: it is the desktop's own chooser, and it works inside a sandbox.
        if (auto path = PortalFileChooser::PickPicture("Quilbex")) return deliver(*path);
        for (const auto& command : ChooserCommands()) {
            if (auto path = RunChooser(command)) return deliver(*path);
        }
        engine::Logger::Warn(
            "DesktopVantorHelper: no file chooser (portal, zenity, kdialog) could be started");
    }).detach();
}

// "pt_BR.UTF-8" is cut after the underscore to "BR.UTF-8", then at the dot to "BR"; "de_DE@euro"
// gives "DE". A locale without an underscore, such as "C", gives an empty string.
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
    // The first non-empty variable wins, in the usual POSIX order. With LC_ALL empty, LC_MESSAGES
    // unset and LANG "fr_CA.UTF-8", the country is "CA"; with none set it is empty.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    JavaRuntime::SetDefaultLocaleCountry(CountryOfLocale(locale));
}

}  // namespace platform
