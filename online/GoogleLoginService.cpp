/*
 * Runs a Google sign-in, optionally silent, and reports to one stored callback. The kit's answer
 * goes straight to OnAuthenticationFinished, which logs failures where it is called and queues the
 * rest to the main thread. There the ID token and account id are stored before the callback runs.
 * The kit is configured on the first login that finds one, and later logins reuse that
 * configuration.
 */
#include "online/GoogleLoginService.h"

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/StatusUtil.h"
#include "online/SyncDataManager.h"

namespace {
using Type = SyncDataManager::AccountType;
}

bool GoogleLoginService::IsLoggedIn() const {
    return !SyncDataManager::Instance().IsNullAccountUserId(Type::Google);
}

void GoogleLoginService::Login(std::function<void(bool)> callback, bool silent) {
    // Replaces any earlier callback, so a login still under way would report to the new one.
    OnGoogleLoginComplete = std::move(callback);
    auto kit = platform::SignInKit::Current();
    if (!kit) {
        // Uses the ordinary error path, so the callback is queued here too and not called
        // directly.
        OnAuthenticationFinished(
            {platform::SignInStatus::Error, {}, {}, {}, {}, {}, {}, "NoKit", "no sign-in kit"});
        return;
    }
    // Once set, the configuration is not sent to the kit again, so a later change to it has no
    // effect through this path.
    if (!configuration) {
        platform::GoogleSignInConfiguration made;
        made.RequestIdToken = true;
        made.WebClientId = GameConfig::GoogleClientID;
        configuration = made;
        kit->ConfigureGoogle(*configuration);
        configuration->UseGameSignIn = false;
        configuration->RequestIdToken = true;
    }
    kit->Login(platform::SignInProvider::Google, silent,
               [](platform::SignInResult result) { Instance().OnAuthenticationFinished(result); });
}

void GoogleLoginService::OnAuthenticationFinished(const platform::SignInResult& result) {
    switch (result.Status) {
        case platform::SignInStatus::Error:
            // An error without a name is logged as unexpected, with its message alone.
            if (!result.ErrorName.empty()) {
                BrynLog::StaticLog("Google Login Error:", "{0} {1}", result.ErrorName, result.ErrorMessage);
            } else {
                BrynLog::StaticLog("Google Login Error:", "Unexpected Exception : {0}", result.ErrorMessage);
            }
            // The callback is looked up when the task runs, not when it is queued.
            Loom::QueueOnMainThread([] {
                if (Instance().OnGoogleLoginComplete) Instance().OnGoogleLoginComplete(false);
            });
            return;
        case platform::SignInStatus::Cancelled:
            BrynLog::StaticLog("Google Login:", "Cancel");
            Loom::QueueOnMainThread([] {
                if (Instance().OnGoogleLoginComplete) Instance().OnGoogleLoginComplete(false);
            });
            return;
        case platform::SignInStatus::Success:
            // Copies just the two strings it needs, since the result is only borrowed for this
            // call.
            Loom::QueueOnMainThread([idToken = result.IdToken, userId = result.UserId] {
                // Both values are required; if either is empty nothing is stored and the login
                // reports false.
                bool ok = !idToken.empty() && !userId.empty();
                if (ok) {
                    StatusUtil::GoogleIdToken(idToken);
                    SyncDataManager::Instance().SetAccountUserId(userId, Type::Google);
                }
                if (Instance().OnGoogleLoginComplete) Instance().OnGoogleLoginComplete(ok);
            });
            return;
    }
}

void GoogleLoginService::LogOut() {
    SyncDataManager::Instance().CleanAccountUserId(Type::Google);
    // The ID token is a credential: it must not outlive the logout.
    StatusUtil::GoogleIdToken("");
    // The kit comes last and is optional, so the stored id and token are cleared even without one.
    if (auto kit = platform::SignInKit::Current()) kit->Logout(platform::SignInProvider::Google);
}
