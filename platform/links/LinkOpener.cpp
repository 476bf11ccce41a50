/*
 * Checks an address and passes it to the opener in use, which is the desktop's own until another
 * is installed. Open is the way in: it lets only web addresses through to the virtual Launch, so
 * the implementations do no checking themselves. The slot for the current opener and the
 * recorder's list each have their own mutex.
 */
#include "platform/links/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

namespace {
std::mutex& InstallMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<LinkOpener>& Installed() {
    // The slot is never destroyed, so it can still be used while the process exits.
    static auto* o = new std::shared_ptr<LinkOpener>(std::make_shared<DesktopLinkOpener>());
    return *o;
}
}  // namespace

void LinkOpener::Install(std::shared_ptr<LinkOpener> opener) {
    std::lock_guard lock(InstallMutex());
    // Null brings the desktop opener back, so Current never returns null.
    Installed() = opener ? std::move(opener) : std::make_shared<DesktopLinkOpener>();
}

std::shared_ptr<LinkOpener> LinkOpener::Current() {
    std::lock_guard lock(InstallMutex());
    return Installed();
}

bool LinkOpener::IsWebAddress(const std::string& url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Logger::Warn("link opener: refused an address that is not http or https");
        return false;
    }
    return Launch(url);
}

bool DesktopLinkOpener::Launch(const std::string& url) {
    std::string program = "xdg-open";
    // The address is one argument with no shell in between, so characters such as & reach xdg-open
    // unchanged. The null ends the list, as posix_spawnp requires.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // The error number is the return value, not errno. Zero means the process was started, not
    // that a page opened.
    if (error != 0) {
        engine::Logger::Warn("link opener: xdg-open could not be started");
        return false;
    }
    // Reaped on the side, so that no child is left behind as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool RecordingLinkOpener::Launch(const std::string& url) {
    std::lock_guard lock(_mutex);
    _opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingLinkOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

}  // namespace platform
