// platform/signin/SignInKit.h: the providers' sign-in kits as the game sees them (Facebook, Google, Apple):
// whether a kit is ready, an interactive or silent sign-in, sign-out, and Apple's credential state. A kit
// answers once per request, on any thread; the game posts what touches its state to the main thread.
// Results carry the provider's credentials: whoever holds one never logs it.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class SignInProvider { Facebook, Google, Apple };
const char* SignInProviderName(SignInProvider provider);

enum class SignInStatus { Success, Cancelled, Error };

struct SignInResult {
    SignInStatus Status = SignInStatus::Error;
    std::string UserId;             // the provider's subject
    std::string IdToken;            // Google, Apple: the signed ID token
    std::string AccessToken;        // Facebook: the access token
    std::string AuthorizationCode;  // Apple: the code the token was exchanged for
    std::string DisplayName;
    std::string Email;
    std::string ErrorName;     // a short name of the failure ("NoClientId", "StateMismatch", ...)
    std::string ErrorMessage;  // what went wrong, never a credential
};

// Sign in with Apple's answer for a user id.
enum class CredentialState { Revoked, Authorized, NotFound };
const char* CredentialStateName(CredentialState state);

// What the game asks of Google Sign-In before its first use.
struct GoogleSignInConfiguration {
    std::string WebClientId;
    bool RequestIdToken = true;
    bool UseGameSignIn = false;
};

class SignInKit {
public:
    using LoginCallback = std::function<void(SignInResult)>;
    using CredentialCallback = std::function<void(CredentialState)>;

    virtual ~SignInKit() = default;

    // Whether the provider's kit has finished starting (Facebook's is asked before a login).
    virtual bool Initialised(SignInProvider provider) const = 0;
    virtual void ConfigureGoogle(const GoogleSignInConfiguration& configuration) = 0;
    // Silent: only without asking the player (a kept sign-in); fails otherwise.
    virtual void Login(SignInProvider provider, bool silent, LoginCallback callback) = 0;
    virtual void Logout(SignInProvider provider) = 0;
    virtual void GetCredentialState(const std::string& userId, CredentialCallback callback) = 0;

    // The kit in use; none until one is installed (every login then fails).
    static void Install(std::shared_ptr<SignInKit> kit);
    static std::shared_ptr<SignInKit> Current();
};

}  // namespace platform
