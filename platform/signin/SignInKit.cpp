/*
 * Keeps the process-wide sign-in kit behind one mutex and turns provider and credential state
 * values into fixed names.
 */
#include "platform/signin/SignInKit.h"

#include <mutex>

namespace platform {

namespace {
std::mutex& KitMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<SignInKit>& Installed() {
    // Allocated once and not deleted, so the kit stays reachable while other statics are destroyed
    // at exit.
    static auto* kit = new std::shared_ptr<SignInKit>();
    return *kit;
}
}  // namespace

const char* SignInProviderName(SignInProvider provider) {
    switch (provider) {
        case SignInProvider::Facebook:
            return "Facebook";
        case SignInProvider::Google:
            return "Google";
        case SignInProvider::Apple:
            return "Apple";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "";
}

const char* CredentialStateName(CredentialState state) {
    switch (state) {
        case CredentialState::Revoked:
            return "Revoked";
        case CredentialState::Authorized:
            return "Authorized";
        case CredentialState::NotFound:
            return "NotFound";
    }
    return "";
}

void SignInKit::Install(std::shared_ptr<SignInKit> kit) {
    std::lock_guard lock(KitMutex());
    Installed() = std::move(kit);
}

std::shared_ptr<SignInKit> SignInKit::Current() {
    std::lock_guard lock(KitMutex());
    // Copied under the lock, so the caller's kit stays alive even if Install replaces it
    // meanwhile.
    return Installed();
}

}  // namespace platform
