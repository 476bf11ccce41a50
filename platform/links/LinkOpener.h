// platform/links/LinkOpener.h: asks the system to open an address (a store page, a web page). The address
// reaches the system's opener as one argument, never through a shell. Safe from any thread.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens http and https addresses only; anything else is refused with a log line. False when refused or
    // when the opener could not be started.
    bool Open(const std::string& url);
    static bool IsWebAddress(const std::string& url);

    // The opener in use; the desktop one until another is installed.
    static void Install(std::shared_ptr<LinkOpener> opener);
    static std::shared_ptr<LinkOpener> Current();

protected:
    // Hands a checked address to the system.
    virtual bool Launch(const std::string& url) = 0;
};

// Runs `xdg-open <url>` without waiting for it.
class DesktopLinkOpener : public LinkOpener {
protected:
    bool Launch(const std::string& url) override;
};

// Keeps the addresses instead of opening them: for tests.
class RecordingLinkOpener : public LinkOpener {
public:
    std::vector<std::string> Opened() const;

protected:
    bool Launch(const std::string& url) override;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
};

}  // namespace platform
