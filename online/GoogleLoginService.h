// online/GoogleLoginService.h: Google sign-in through the sign-in kit, interactive or silent. The ID token is
// kept (GoogleIdToken) for the bind; the user id becomes the Google account id.
#pragma once
#include <functional>
#include <optional>

#include "core/BrynSingleton.h"
#include "platform/signin/SignInKit.h"

class GoogleLoginService : public BrynSingleton<GoogleLoginService> {
public:
    std::function<void(bool)> OnGoogleLoginComplete;
    std::optional<platform::GoogleSignInConfiguration> configuration;

    bool IsLoggedIn() const;
    void Login(std::function<void(bool)> callback, bool silent = false);
    // Clears the Google account id and the ID token, then signs out of the kit.
    void LogOut();

    // Any thread: the kit's answer.
    void OnAuthenticationFinished(const platform::SignInResult& result);

private:
    friend class BrynSingleton<GoogleLoginService>;
    GoogleLoginService() = default;
};
