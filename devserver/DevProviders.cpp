/*
 * Plays an authorization-code sign-in with PKCE for three providers, and signs and checks the
 * RS256 tokens it hands out. The authorize endpoint stores a short-lived code and redirects with
 * it; the token endpoint takes that code out of its map, checks it and calls Issue; Verify later
 * accepts a token against the key made in the constructor. Codes and refresh tokens live in two
 * maps guarded by _mutex, while the client ids and the key do not change after construction and
 * are read without it. A token signed by one instance therefore fails in another.
 */
#include "devserver/DevProviders.h"

#include <httplib.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "devserver/Digest.h"

namespace devserver {

namespace {

using nlohmann::json;

// Whole seconds since the Unix epoch, the unit of "iat", "exp" and Code::Expires, so these compare
// directly.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Base64url without padding, as JWT parts, key components and PKCE challenges need it. One byte
// gives 2 characters, the 32 bytes of a SHA-256 digest give 43.
std::string B64Url(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes after them; the resize below drops that NUL again.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    for (auto& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!out.empty() && out.back() == '=') out.pop_back();
    return out;
}

// Empty (and false) when the text is not base64url.
bool B64UrlDecode(const std::string& text, std::string& out) {
    std::string in = text;
    // The two characters of the standard alphabet, '+' and '/', and the padding '=' are refused
    // here, before the text is mapped to the standard alphabet for OpenSSL.
    for (char c : in)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    for (auto& c : in) c = c == '-' ? '+' : c == '_' ? '/' : c;
    // A single leftover character carries 6 bits, less than a byte, so no encoder produces that
    // length. Remainders 2 and 3 are filled up with '=' to a whole group.
    if (in.size() % 4 == 1) return false;
    while (in.size() % 4) in.push_back('=');
    out.assign(in.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts three bytes for a group even where '=' stands for missing ones, so
    // the padding is subtracted. "TQ" becomes "TQ==", decodes to n = 3 with pad = 2, and leaves 1
    // byte.
    std::size_t pad = 0;
    for (std::size_t i = in.size(); i > 0 && in[i - 1] == '='; --i) ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return true;
}

// Turns a PKCE verifier into its S256 challenge, so the token endpoint can compare the result with
// the challenge kept from the authorize request.
std::string Sha256B64Url(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr);
    return B64Url(std::string(reinterpret_cast<char*>(digest), n));
}

// Compares contents in a time that does not depend on where they differ. CRYPTO_memcmp reads the
// same count from both sides, so the lengths must be found equal first.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A loopback redirect: "http://127.0.0.1:<port>/<path>".
bool LoopbackRedirect(const std::string& uri) {
    const std::string prefix = "http://127.0.0.1:";
    if (uri.rfind(prefix, 0) != 0) return false;
    std::size_t i = prefix.size(), digits = 0;
    while (i < uri.size() && std::isdigit(static_cast<unsigned char>(uri[i]))) ++i, ++digits;
    return digits > 0 && digits <= 5 && i < uri.size() && uri[i] == '/' &&
           uri.find_first_of("?#", i) == std::string::npos;
}

void Error(httplib::Response& res, int status, const std::string& error) {
    res.status = status;
    res.set_content(json{{"error", error}}.dump(), "application/json");
}

}  // namespace

// Owns the OpenSSL key. The type is complete only in this source file, which keeps OpenSSL out of
// the header.
struct DevProviders::Key {
    EVP_PKEY* pkey = nullptr;
    // Written into the header of signed tokens and into the key set, so a client can match the
    // two.
    std::string kid;
    ~Key() { EVP_PKEY_free(pkey); }
};

// Makes a fresh 2048-bit key per instance. If generation fails the constructor throws, and the Key
// already held by _key is released with a null pkey, which EVP_PKEY_free accepts.
DevProviders::DevProviders(std::map<std::string, std::string> clientIds)
    : _clientIds(std::move(clientIds)), _key(std::make_unique<Key>()) {
    _key->pkey = EVP_RSA_gen(2048);
    if (!_key->pkey) throw std::runtime_error("no RSA key could be made");
    _key->kid = RandomHex(8);
}

// Defaulted here rather than in the header because destroying the unique_ptr needs the complete
// Key type.
DevProviders::~DevProviders() = default;

std::string DevProviders::ClientOf(const std::string& provider) const {
    auto it = _clientIds.find(provider);
    return it == _clientIds.end() ? std::string() : it->second;
}

std::string DevProviders::Issuer(const std::string& provider, const std::string& base) const {
    return base + "oauth/" + Lower(provider);
}

json DevProviders::KeySet() const {
    // Reads one public number of the key as big-endian bytes without leading zeros, the form a JWK
    // wants. The exponent 65537 is the bytes 01 00 01 and becomes "AQAB".
    auto component = [&](const char* name) {
        // Starting from null makes OpenSSL allocate the number, which is why it is freed below.
        BIGNUM* bn = nullptr;
        EVP_PKEY_get_bn_param(_key->pkey, name, &bn);
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
        BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(bn);
        return B64Url(bytes);
    };
    return json{{"keys", json::array({{{"kty", "RSA"},
                                       {"use", "sig"},
                                       {"alg", "RS256"},
                                       {"kid", _key->kid},
                                       {"n", component(OSSL_PKEY_PARAM_RSA_N)},
                                       {"e", component(OSSL_PKEY_PARAM_RSA_E)}}})}};
}

// Signs the encoded header and claims joined by a dot, then appends the encoded signature as third
// part. The claims go in as given, with no check of issuer, audience or expiry, which lets tests
// make tokens that Verify must refuse.
std::string DevProviders::Sign(const json& claims) const {
    std::string input = B64Url(json{{"alg", "RS256"}, {"typ", "JWT"}, {"kid", _key->kid}}.dump()) + "." +
                        B64Url(claims.dump());
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t len = 0;
    std::string sig;
    // The first EVP_DigestSign call has no buffer and just asks for the largest signature size;
    // the second one signs and sets `len` to the bytes written.
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, _key->pkey) == 1 &&
        EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(input.data()),
                       input.size()) == 1) {
        sig.resize(len);
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                           reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1)
            sig.clear();
        sig.resize(len);
    }
    EVP_MD_CTX_free(ctx);
    if (sig.empty()) throw std::runtime_error("signing failed");
    return input + "." + B64Url(sig);
}

// Checks run from form to signature to claims, and the first failure ends them with a reason.
// Success returns the "sub" claim and leaves `reason` as it was, so callers test the returned text
// for emptiness.
std::string DevProviders::Verify(const std::string& provider, const std::string& token,
                                 const std::string& use, const std::string& base, std::string& reason) const {
    auto fail = [&](const char* why) {
        reason = why;
        return std::string();
    };
    // An empty client id must stop here: a token with a missing "aud" reads as empty text below
    // and would otherwise equal it.
    auto client = _clientIds.find(provider);
    if (client == _clientIds.end() || client->second.empty()) return fail("provider not configured");
    // Exactly two dots are required. In "aa.bb.cc" they are at a = 2 and b = 5, giving the parts
    // (0, 2), (3, 2) and from 6 on.
    std::size_t a = token.find('.');
    std::size_t b = a == std::string::npos ? a : token.find('.', a + 1);
    if (b == std::string::npos || token.find('.', b + 1) != std::string::npos) return fail("not a JWT");
    std::string headerText, claimsText, sig;
    if (!B64UrlDecode(token.substr(0, a), headerText) ||
        !B64UrlDecode(token.substr(a + 1, b - a - 1), claimsText) || !B64UrlDecode(token.substr(b + 1), sig))
        return fail("not base64url");
    auto header = json::parse(headerText, nullptr, false);
    // A header that does not parse is a discarded value, not an object, so it fails here too. The
    // algorithm is fixed and not chosen by the token.
    if (!header.is_object() || header.value("alg", "") != "RS256") return fail("not RS256");
    // The signature covers the encoded text exactly as received, so it is taken from the token and
    // not encoded anew from the parsed JSON.
    std::string input = token.substr(0, b);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool good = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, _key->pkey) == 1 &&
                EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                                 reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!good) return fail("bad signature");
    auto claims = json::parse(claimsText, nullptr, false);
    if (!claims.is_object()) return fail("claims are not an object");
    // A missing claim or one that is not a text reads as empty, so it fails its comparison instead
    // of throwing. An "aud" given as an array is refused this way.
    auto text = [&](const char* key) {
        auto it = claims.find(key);
        return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (text("iss") != Issuer(provider, base)) return fail("wrong issuer");
    if (!SameText(text("aud"), client->second)) return fail("wrong audience");
    // Keeps an id token from passing as an access token and the reverse, since both are signed
    // with the same key and otherwise carry the same claims.
    if (text("token_use") != use) return fail("wrong kind of token");
    auto exp = claims.find("exp");
    // The second named by "exp" already counts as expired: with exp = 1000 the token passes at 999
    // and fails at 1000.
    if (exp == claims.end() || !exp->is_number_integer() || exp->get<std::int64_t>() <= Now())
        return fail("expired");
    if (text("sub").empty()) return fail("no subject");
    return text("sub");
}

// Builds one set of claims and signs it once or twice, changing "token_use" in between. It locks
// _mutex itself, so a caller that still holds this non-recursive mutex would deadlock.
json DevProviders::Issue(const std::string& provider, const std::string& subject, const std::string& name,
                         const std::string& base) {
    std::int64_t now = Now();
    json claims{{"iss", Issuer(provider, base)},
                {"sub", subject},
                {"aud", ClientOf(provider)},
                {"iat", now},
                {"exp", now + 3600},
                {"name", name},
                {"email", name + "@players.invalid"}};
    claims["token_use"] = "access";
    std::string access = Sign(claims);
    std::string refresh = RandomHex(24);
    {
        std::lock_guard lock(_mutex);
        // Kept with the client id and identity, so a later refresh can rebuild the same claims
        // without a new authorization.
        _refresh[refresh] = {provider, ClientOf(provider), subject, name};
    }
    json reply{
        {"token_type", "Bearer"}, {"expires_in", 3600}, {"access_token", access}, {"refresh_token", refresh}};
    // Facebook replies carry no id token; an access token is what its sign-in is checked with.
    if (provider != "Facebook") {
        claims["token_use"] = "id";
        reply["id_token"] = Sign(claims);
    }
    return reply;
}

// Registers the key set and three endpoints per provider. `base` is kept as a function and called
// during a request, because the port may not be known yet when the routes are set up.
void DevProviders::Routes(httplib::Server& s, std::function<std::string()> base) {
    s.Get("/oauth/jwks", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(KeySet().dump(), "application/json");
    });
    for (const char* name : {"Google", "Facebook", "Apple"}) {
        // Copied into a string that the handlers capture by value, as they run long after this
        // loop has ended.
        std::string provider = name;
        std::string root = "/oauth/" + Lower(provider);
        s.Get(root + "/authorize", [this, provider](const httplib::Request& req, httplib::Response& res) {
            auto client = _clientIds.find(provider);
            std::string redirect = req.get_param_value("redirect_uri");
            // A wrong client or redirect address is answered directly with 400; later refusals go
            // to the redirect address with the caller's state.
            if (client == _clientIds.end() || client->second.empty() ||
                !SameText(req.get_param_value("client_id"), client->second))
                return Error(res, 400, "unauthorized_client");
            // Without a valid loopback redirect nothing is sent anywhere.
            if (!LoopbackRedirect(redirect)) return Error(res, 400, "invalid_redirect_uri");
            std::string state = req.get_param_value("state");
            std::string separator = "?";
            // Only the code flow with an S256 challenge is accepted. A SHA-256 digest takes 43
            // base64url characters, so a shorter challenge could not match a verifier.
            if (req.get_param_value("response_type") != "code" ||
                req.get_param_value("code_challenge_method") != "S256" ||
                req.get_param_value("code_challenge").size() < 43) {
                res.set_redirect(redirect + separator +
                                 "error=invalid_request&state=" + httplib::detail::encode_query_param(state));
                return;
            }
            std::string identity = req.get_param_value("login_hint");
            if (identity.empty() || identity == "deny") {
                res.set_redirect(redirect + separator +
                                 "error=access_denied&state=" + httplib::detail::encode_query_param(state));
                return;
            }
            // The subject is the provider's first letter and 20 hexadecimal digits of an MD5 over
            // provider and identity. The same identity therefore gets the same subject at each
            // sign-in, and a different one under another provider.
            Code code{provider,
                      client->second,
                      redirect,
                      req.get_param_value("code_challenge"),
                      provider.substr(0, 1) + Md5Hex(provider + ":" + identity).substr(0, 20),
                      identity,
                      Now() + 120};
            std::string value = RandomHex(16);
            {
                std::lock_guard lock(_mutex);
                _codes[value] = code;
            }
            res.set_redirect(redirect + separator + "code=" + value +
                             "&state=" + httplib::detail::encode_query_param(state));
        });
        s.Post(root + "/token", [this, provider, base](const httplib::Request& req, httplib::Response& res) {
            std::string grant = req.get_param_value("grant_type");
            std::string clientId = req.get_param_value("client_id");
            if (grant == "refresh_token") {
                // The entry is copied out so that the lock is released before Issue takes it
                // again. It is not erased, so unlike a code a refresh token can be used
                // repeatedly.
                Refresh kept;
                {
                    std::lock_guard lock(_mutex);
                    auto it = _refresh.find(req.get_param_value("refresh_token"));
                    if (it == _refresh.end() || it->second.Provider != provider ||
                        !SameText(it->second.ClientId, clientId))
                        return Error(res, 400, "invalid_grant");
                    kept = it->second;
                }
                return res.set_content(Issue(provider, kept.Subject, kept.Name, base()).dump(),
                                       "application/json");
            }
            if (grant != "authorization_code") return Error(res, 400, "unsupported_grant_type");
            Code code;
            {
                std::lock_guard lock(_mutex);
                // A code is spent by its first use, good or bad.
                auto it = _codes.find(req.get_param_value("code"));
                if (it == _codes.end()) return Error(res, 400, "invalid_grant");
                // Copied before the erase, which would invalidate the iterator; the checks and
                // Issue then run without the lock.
                code = it->second;
                _codes.erase(it);
            }
            // A code expires 120 seconds after it was made and is still accepted in that last
            // second. One made for another provider or client fails here and is already spent.
            if (code.Provider != provider || code.Expires < Now() || !SameText(code.ClientId, clientId))
                return Error(res, 400, "invalid_grant");
            if (!SameText(req.get_param_value("redirect_uri"), code.RedirectUri))
                return Error(res, 400, "invalid_grant");
            // Ties the code to whoever began the sign-in: the verifier sent now must hash to the
            // challenge sent to the authorize endpoint.
            if (!SameText(Sha256B64Url(req.get_param_value("code_verifier")), code.Challenge))
                return Error(res, 400, "invalid_grant");
            res.set_content(Issue(provider, code.Subject, code.Name, base()).dump(), "application/json");
        });
        s.Get(root + "/tokeninfo", [this, provider, base](const httplib::Request& req,
                                                          httplib::Response& res) {
            // "Bearer " is 7 characters, so the token starts at 7. The reason from Verify is
            // dropped, and a missing header and a refused token get the same 401.
            std::string auth = req.get_header_value("Authorization");
            std::string reason;
            std::string subject = auth.rfind("Bearer ", 0) == 0
                                      ? Verify(provider, auth.substr(7), "access", base(), reason)
                                      : "";
            if (subject.empty()) return Error(res, 401, "invalid_token");
            res.set_content(json{{"sub", subject}, {"aud", ClientOf(provider)}}.dump(), "application/json");
        });
    }
}

}  // namespace devserver
