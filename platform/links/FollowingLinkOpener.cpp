/*
 * Records each launched address, then fetches it through the shared HTTP client and records how
 * the fetch ended.
 */
#include "platform/links/FollowingLinkOpener.h"

#include <memory>

#include "engine/net/HttpClient.h"

namespace platform {

bool FollowingLinkOpener::Launch(const std::string& url) {
    {
        std::lock_guard lock(_mutex);
        _opened.push_back(url);
    }
    engine::HttpRequest request;
    request.Url = url;
    // The opener lives as long as the process installs it; a weak handle keeps a late answer harmless.
    auto self = std::dynamic_pointer_cast<FollowingLinkOpener>(LinkOpener::Current());
    std::weak_ptr<FollowingLinkOpener> weak;
    // The weak handle is set only when this object is the installed opener. Otherwise it stays
    // empty: the fetch still goes out, but its status is not recorded.
    if (self.get() == this) weak = self;
    engine::HttpClient::Shared().Send(std::move(request), [weak](engine::HttpResponse response) {
        if (auto opener = weak.lock()) {
            std::lock_guard lock(opener->_mutex);
            opener->_statuses.push_back(response.Ok() ? response.Status : 0);
        }
    });
    // True means the fetch was handed over; its outcome shows up later in Statuses.
    return true;
}

std::vector<std::string> FollowingLinkOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

std::vector<int> FollowingLinkOpener::Statuses() const {
    std::lock_guard lock(_mutex);
    return _statuses;
}

}  // namespace platform
