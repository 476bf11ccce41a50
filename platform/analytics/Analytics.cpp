#include "platform/analytics/Analytics.h"

#include <mutex>

namespace platform::analytics {

namespace {
std::mutex& InstallMutex() {
    static std::mutex m;
    return m;
}
// Never destroyed: a service's worker may still run while the process exits.
Services& Installed() {
    static auto* s = new Services();
    return *s;
}
}  // namespace

void Services::Install(Services services) {
    std::lock_guard lock(InstallMutex());
    Installed() = std::move(services);
}

Services Services::Current() {
    std::lock_guard lock(InstallMutex());
    return Installed();
}

}  // namespace platform::analytics
