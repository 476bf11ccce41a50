// online/FaceBookLoginService.h: Facebook sign-in through the sign-in kit. The user id becomes the Facebook
// account id; the access token stays in memory from the sign-in to the bind, never logged or saved.
#pragma once
#include <functional>
#include <string>

#include "core/BrynSingleton.h"
#include "platform/signin/SignInKit.h"

class FaceBookLoginService : public BrynSingleton<FaceBookLoginService> {
public:
    std::function<void(bool)> OnFBLoginComplete;

    bool IsLoggedIn() const;
    void Login(std::function<void(bool)> callback);
    void LogOut();
    // The access token of this run's sign-in; empty before one or after the logout.
    const std::string& AccessToken() const { return _accessToken; }

    // Main thread: the kit's answer.
    void AuthCallback(const platform::SignInResult& result);

private:
    friend class BrynSingleton<FaceBookLoginService>;
    FaceBookLoginService() = default;
    std::string _accessToken;
};
