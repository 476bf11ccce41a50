// platform/links/FollowingLinkOpener.h: a link opener for tests and headless runs that plays the browser: it
// fetches the address in the background and follows its redirects (to a loopback sign-in listener, say).
// Nothing is shown; the addresses are kept.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/links/LinkOpener.h"

namespace platform {

class FollowingLinkOpener : public LinkOpener {
public:
    std::vector<std::string> Opened() const;
    // The statuses of the fetches that ended, in the order they ended (0: no answer).
    std::vector<int> Statuses() const;

protected:
    bool Launch(const std::string& url) override;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
    std::vector<int> _statuses;
};

}  // namespace platform
