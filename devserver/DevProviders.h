// devserver/DevProviders.h: the sign-in providers played locally, for tests and local play. Each provider
// ("Google", "Facebook", "Apple") has an authorization endpoint that approves the test identity the request
// names ("login_hint"; "deny" refuses) without a page, a token endpoint that redeems a code once against its
// PKCE verifier and redirect address (or a refresh token) for RS256-signed tokens, and a token check for
// access tokens; the public key is served as a key set. The private key is made at start and never leaves.
#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace httplib {
class Server;
}

namespace devserver {

class DevProviders {
public:
    // Client ids by provider name; a provider without one refuses everything.
    explicit DevProviders(std::map<std::string, std::string> clientIds);
    ~DevProviders();
    DevProviders(const DevProviders&) = delete;
    DevProviders& operator=(const DevProviders&) = delete;

    // `base` gives the server's address ("http://127.0.0.1:port/"), the start of every issuer.
    void Routes(httplib::Server& server, std::function<std::string()> base);

    // The subject of a token this server issued for `provider` as `use` ("id" or "access"): signature,
    // algorithm, issuer, audience and expiry checked; empty with the reason otherwise.
    std::string Verify(const std::string& provider, const std::string& token, const std::string& use,
                       const std::string& base, std::string& reason) const;
    // Signs any claims (test control: tokens expired or for another audience).
    std::string Sign(const nlohmann::json& claims) const;
    std::string Issuer(const std::string& provider, const std::string& base) const;
    // The provider's client id; empty when it has none.
    std::string ClientOf(const std::string& provider) const;
    nlohmann::json KeySet() const;

private:
    struct Code {
        std::string Provider, ClientId, RedirectUri, Challenge, Subject, Name;
        std::int64_t Expires = 0;
    };
    struct Refresh {
        std::string Provider, ClientId, Subject, Name;
    };
    nlohmann::json Issue(const std::string& provider, const std::string& subject, const std::string& name,
                         const std::string& base);

    std::map<std::string, std::string> _clientIds;
    struct Key;
    std::unique_ptr<Key> _key;
    mutable std::mutex _mutex;
    std::map<std::string, Code> _codes;
    std::map<std::string, Refresh> _refresh;
};

}  // namespace devserver
