/*
 * Runs an Apple login as two requests to the sign-in kit, first the login and then the credential
 * state of the user it returned. Both answers are queued to the main thread and dropped if the
 * component that asked is gone. The tokens are stored after the first answer, but the account id
 * is set only after the second. The caller's callback waits in OnLoginResult between the two
 * steps.
 */
#include "online/AppleLoginService.h"

#include "core/BrynLog.h"
#include "core/Loom.h"
#include "core/StatusUtil.h"
#include "online/SyncDataManager.h"

namespace {
constexpr const char* Tag = "AppleLoginManager";
using Type = SyncDataManager::AccountType;

// Runs `fn` on the main thread while the service that asked is alive.
template <class F>
auto OnMain(std::weak_ptr<bool> alive, F fn) {
    // Holds only a weak reference, so a pending request does not keep the service's marker alive.
    return [alive, fn = std::move(fn)](auto value) {
        Loom::QueueOnMainThread([alive, fn, value = std::move(value)] {
            auto* self = AppleLoginService::Instance();
            // Checked when the queued task runs, not when the kit answers, because the component
            // can be destroyed in between. The marker belongs to one component, so a successor
            // found through Instance() does not receive its predecessor's answer.
            if (!alive.expired() && self) fn(*self, value);
        });
    };
}
}  // namespace

void AppleLoginService::Awake() {
    BrynMonoSingleton::Awake();
    _kit = platform::SignInKit::Current();
}

void AppleLoginService::OnDestroy() {
    // Expires the marker held by the pending answers before the base class does its own teardown.
    _alive.reset();
    BrynMonoSingleton::OnDestroy();
}

bool AppleLoginService::IsLoggedIn() const {
    return !SyncDataManager::Instance().IsNullAccountUserId(Type::Apple);
}

void AppleLoginService::Login(std::function<void(bool)> callback) {
    OnLoginResult = std::move(callback);
    // A kit that was not there at Awake gets a second chance here.
    if (!_kit) _kit = platform::SignInKit::Current();
    if (!_kit) {
        // Takes the ordinary failure path directly, so the callback runs before Login returns.
        OnLogin({platform::SignInStatus::Error, {}, {}, {}, {}, {}, {}, "NoKit", "no sign-in kit"});
        return;
    }
    _kit->Login(
        platform::SignInProvider::Apple, false,
        OnMain(_alive, [](AppleLoginService& self, const platform::SignInResult& r) { self.OnLogin(r); }));
}

void AppleLoginService::OnLogin(const platform::SignInResult& args) {
    // A success without a user id counts as a failure, since there would be nothing to ask the
    // credential state for.
    if (args.Status != platform::SignInStatus::Success || args.UserId.empty()) {
        BrynLog::StaticLog(
            Tag, "login failed: {0} {1}",
            args.Status == platform::SignInStatus::Cancelled ? std::string("Cancelled") : args.ErrorName,
            args.ErrorMessage);
        if (OnLoginResult) OnLoginResult(false);
        return;
    }
    UserId = args.UserId;
    StatusUtil::AppleIdToken(args.IdToken);
    StatusUtil::AppleAuthorizationCode(args.AuthorizationCode);
    BrynLog::StaticLog(Tag, "name: {0} email: {1} user: {2}", args.DisplayName, args.Email, args.UserId);
    // NotFound is not Authorized, so without a kit the login ends by reporting false.
    if (!_kit) return OnCredentialState(platform::CredentialState::NotFound);
    _kit->GetCredentialState(UserId, OnMain(_alive, [](AppleLoginService& self, platform::CredentialState s) {
                                 self.OnCredentialState(s);
                             }));
}

void AppleLoginService::OnCredentialState(platform::CredentialState state) {
    const char* name = platform::CredentialStateName(state);
    BrynLog::StaticLog(Tag, "credential state: {0}", std::string(name));
    StatusUtil::CredentialState(name);
    bool authorized = state == platform::CredentialState::Authorized;
    // UserId was set by OnLogin, so this step relies on that answer having come first.
    if (authorized) SyncDataManager::Instance().SetAccountUserId(UserId, Type::Apple);
    if (OnLoginResult) {
        BrynLog::StaticLog(Tag, " UserCredentialState.Authorized : {0}",
                           std::string(authorized ? "True" : "False"));
        // Moved out and cleared before the call, so the callback can start another login without
        // its new handler being wiped afterwards.
        auto callback = std::move(OnLoginResult);
        OnLoginResult = nullptr;
        callback(authorized);
    }
}

void AppleLoginService::LogOutStored() {
    SyncDataManager::Instance().CleanAccountUserId(Type::Apple);
    StatusUtil::AppleIdToken("");
    StatusUtil::CredentialState("");
    StatusUtil::AppleAuthorizationCode("");
}

void AppleLoginService::LogOut() {
    // The stored values are cleared first and without needing a kit, so the local logout takes
    // effect even when there is none.
    LogOutStored();
    if (_kit) _kit->Logout(platform::SignInProvider::Apple);
}
