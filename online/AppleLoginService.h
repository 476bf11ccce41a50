// online/AppleLoginService.h: Sign in with Apple through the sign-in kit, on a scene object of its own. A
// login keeps the identity token and the authorization code, then asks for the credential state: only an
// authorised user id becomes the Apple account id.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/BrynMonoSingleton.h"
#include "platform/signin/SignInKit.h"

class AppleLoginService : public BrynMonoSingleton<AppleLoginService> {
public:
    std::string UserId;
    std::function<void(bool)> OnLoginResult;

    bool IsLoggedIn() const;
    void Login(std::function<void(bool)> callback);
    void LogOut();
    // The logout's effect on the stored values, whether the scene object is there or not.
    static void LogOutStored();

    // Main thread: the kit's two answers.
    void OnLogin(const platform::SignInResult& args);
    void OnCredentialState(platform::CredentialState state);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The kit as found when the component woke.
    std::shared_ptr<platform::SignInKit> _kit;
    // Empty once the component is gone, so a late answer finds nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
