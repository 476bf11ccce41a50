/*
 * Signs in to Facebook through the kit and passes the outcome to a single stored callback. The
 * kit's answer is queued to the main thread, where AuthCallback keeps the access token in memory,
 * records the user id with the sync data and then notifies the caller. Logging out clears both
 * values before telling the kit.
 */
#include "online/FaceBookLoginService.h"

#include "core/BrynLog.h"
#include "core/Loom.h"
#include "online/SyncDataManager.h"

namespace {
constexpr const char* Tag = "FBLoginMgr";
using Type = SyncDataManager::AccountType;
}  // namespace

bool FaceBookLoginService::IsLoggedIn() const {
    return !SyncDataManager::Instance().IsNullAccountUserId(Type::Facebook);
}

void FaceBookLoginService::Login(std::function<void(bool)> callback) {
    auto kit = platform::SignInKit::Current();
    // Fails at once through the argument, leaving OnFBLoginComplete as it was.
    if (!kit || !kit->Initialised(platform::SignInProvider::Facebook)) {
        if (callback) callback(false);
        return;
    }
    OnFBLoginComplete = std::move(callback);
    kit->Login(platform::SignInProvider::Facebook, false, [](platform::SignInResult result) {
        // The result is moved into the task because it must outlive the kit's call.
        Loom::QueueOnMainThread([result = std::move(result)] { Instance().AuthCallback(result); });
    });
}

void FaceBookLoginService::AuthCallback(const platform::SignInResult& result) {
    // Both the id and the access token are required; a success lacking either one ends in the last
    // branch below and reports false.
    bool loggedIn = result.Status == platform::SignInStatus::Success && !result.UserId.empty() &&
                    !result.AccessToken.empty();
    if (loggedIn) {
        _accessToken = result.AccessToken;
        BrynLog::StaticLog(Tag, "facebook 登陆成功：{0}", result.UserId);
        SyncDataManager::Instance().SetAccountUserId(result.UserId, Type::Facebook);
    } else if (result.Status == platform::SignInStatus::Error) {
        BrynLog::StaticLog(Tag, "Error Response:\n{0} {1}", result.ErrorName, result.ErrorMessage);
    } else if (result.Status == platform::SignInStatus::Cancelled) {
        // The outcome only: the kit's result holds credentials.
        BrynLog::StaticLog(Tag, "Cancelled Response:\n");
    } else {
        BrynLog::StaticLog(Tag, "Empty Response\n");
    }
    // Runs after the token and account id are stored, so the callback can already use them.
    if (OnFBLoginComplete) OnFBLoginComplete(loggedIn);
}

void FaceBookLoginService::LogOut() {
    SyncDataManager::Instance().CleanAccountUserId(Type::Facebook);
    _accessToken.clear();
    if (auto kit = platform::SignInKit::Current()) kit->Logout(platform::SignInProvider::Facebook);
}
