// platform/signin/DesktopSignInKit.h: sign-in the way installed desktop apps do it (OAuth 2.0 for native
// apps): the system browser opens the provider's authorization page through the link opener, the answer
// comes back to a one-shot listener on 127.0.0.1 (a free port), the state must match and the code is
// exchanged with its PKCE verifier for an ID token (Google, Apple) or an access token (Facebook, whose user
// id comes from the provider's token check). A provider without endpoints or client id fails at once.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/credentials/CredentialStore.h"
#include "platform/signin/SignInKit.h"

namespace platform {

struct DesktopSignInEndpoints {
    std::string AuthorizationEndpoint;
    std::string TokenEndpoint;
    std::string TokenCheckEndpoint;  // Facebook: answers the user id of an access token
    std::string ClientId;            // Google: the configured web client id when empty
    std::string Scope;
    std::string LoginHint;  // sent as "login_hint" when set (a local provider approves that identity)
};

struct DesktopSignInSettings {
    std::map<SignInProvider, DesktopSignInEndpoints> providers;
    double timeoutSeconds = 180;  // how long the listener waits for the browser
    // Keeps each provider's refresh token across runs, so that a silent sign-in needs no browser; without
    // one it lasts for the run.
    std::shared_ptr<CredentialStore> store;
    // Reads a provider's section of the settings ({"AuthorizationEndpoint", ...}).
    static DesktopSignInEndpoints FromJson(const std::string& jsonText);
};

class DesktopSignInKit : public SignInKit, public std::enable_shared_from_this<DesktopSignInKit> {
public:
    explicit DesktopSignInKit(DesktopSignInSettings settings);

    bool Initialised(SignInProvider provider) const override;
    void ConfigureGoogle(const GoogleSignInConfiguration& configuration) override;
    void Login(SignInProvider provider, bool silent, LoginCallback callback) override;
    void Logout(SignInProvider provider) override;
    void GetCredentialState(const std::string& userId, CredentialCallback callback) override;

    // The endpoints a login would use, with the configured Google client id filled in.
    DesktopSignInEndpoints EndpointsOf(SignInProvider provider) const;
    // Text helpers of the flow, for tests: base64url without padding, the S256 challenge of a verifier, the
    // claims of a JWT's payload (unchecked; the backend verifies the signature).
    static std::string Base64Url(const std::string& bytes);
    static std::string Base64UrlDecode(const std::string& text);
    static std::string CodeChallenge(const std::string& verifier);
    static std::string RandomToken(int bytes);
    static std::string JwtPayload(const std::string& jwt);

private:
    struct Flow;
    void Run(SignInProvider provider, LoginCallback callback);
    void Exchange(SignInProvider provider, const DesktopSignInEndpoints& endpoints, const std::string& code,
                  const std::string& redirectUri, const std::string& verifier, LoginCallback callback);
    void Refresh(SignInProvider provider, LoginCallback callback);
    void Finish(SignInProvider provider, const DesktopSignInEndpoints& endpoints, const std::string& body,
                const std::string& code, LoginCallback callback);

    DesktopSignInSettings _settings;
    mutable std::mutex _mutex;
    std::string _googleClientId;
    // A silent sign-in renews through these; also in the store when there is one.
    std::map<SignInProvider, std::string> _refresh;
    static std::string RefreshKey(SignInProvider provider);
    std::map<std::string, CredentialState> _appleUsers;
};

}  // namespace platform
