/*
 * Signs a user in with the OAuth authorization code flow and PKCE, through the system browser and
 * a local listener. Login sends an interactive attempt to Run on its own thread, which waits for
 * the browser's redirect and passes the code to Exchange; a silent attempt goes to Refresh with a
 * kept token. Both paths end in Finish, which reads the token reply, establishes the user and
 * calls back. _mutex guards the kept refresh tokens, the Apple users and the Google client id. The
 * kit must be owned by a shared_ptr, because pending work holds it through shared_from_this.
 */
#include "platform/signin/DesktopSignInKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "platform/links/LinkOpener.h"

namespace platform {

namespace {

// Run uses this both to build the redirect address and to check the path that comes back, so the
// two cannot drift apart.
constexpr const char* CallbackPath = "/callback";

SignInResult Failure(const std::string& name, const std::string& message) {
    SignInResult r;
    r.Status = SignInStatus::Error;
    r.ErrorName = name;
    r.ErrorMessage = message;
    return r;
}

// Turns "a%20b+c" into "a b c". A percent sign without two hex digits after it is kept as it
// stands, so "50%" stays "50%".
std::string UrlDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && engine::HexDigit(text[i + 1]) >= 0 &&
                   engine::HexDigit(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. The index then skips the two
            // digits, and the loop's own step passes the percent sign.
            out.push_back(
                static_cast<char>(engine::HexDigit(text[i + 1]) * 16 + engine::HexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value:
// "code=ab&state=x%3D1&flag" gives code "ab", state "x=1" and an empty flag. When a name repeats,
// the last value wins.
std::map<std::string, std::string> ParseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            out[UrlDecode(pair.substr(0, eq))] =
                eq == std::string::npos ? "" : UrlDecode(pair.substr(eq + 1));
        }
        start = end + 1;
    }
    return out;
}

// The one-shot loopback listener: bound to 127.0.0.1 on a free port, closed when it goes.
class Loopback {
public:
    // A failure at any step leaves the port at 0, which Run takes as the sign that there is no
    // listener.
    Loopback() {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_fd < 0) return;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname then reads back which one it was.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_fd, 1) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            Close();
            return;
        }
        _port = ntohs(addr.sin_port);
    }
    ~Loopback() { Close(); }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    int Port() const { return _port; }
    // Can be called repeatedly: the descriptor is set to -1, so the destructor does not close a
    // number that the process may have reused since. An accepted connection is left open, as
    // Answer closes that one.
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

    // Waits for one request until `deadline`; gives its target ("/callback?...") or empty on time-out.
    // The connection stays open for the answer.
    std::string Accept(std::chrono::steady_clock::time_point deadline) {
        while (_fd >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{_fd, POLLIN, 0};
            // Waits in slices of at most 500 ms and works out the remaining time before each: with
            // 1200 ms left and no caller, the slices are about 500, 500 and 200. A time-out or an
            // interrupted poll goes round again.
            int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 500)));
            if (ready <= 0) continue;
            _client = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (_client < 0) continue;
            std::string head;
            char buf[2048];
            // The request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers. It also stops once 16384 bytes are held, after 5 seconds of silence, or
            // when the client closes.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
                pollfd c{_client, POLLIN, 0};
                if (::poll(&c, 1, 5000) <= 0) break;
                ssize_t n = ::recv(_client, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            std::size_t lineEnd = head.find("\r\n");
            std::string line = head.substr(0, lineEnd);
            // Another method gives "?", which Run splits into an empty path and so answers with
            // 400, instead of taking it for a time-out.
            if (line.rfind("GET ", 0) != 0) return "?";
            // In "GET /callback?code=x HTTP/1.1" the search from index 4 finds the space at 20, so
            // the target is the 16 characters between. Without a second space the rest of the line
            // is taken.
            std::size_t sp = line.find(' ', 4);
            return line.substr(4, sp == std::string::npos ? std::string::npos : sp - 4);
        }
        return {};
    }

    // Writes a complete small page and closes the connection; a second call does nothing.
    // Content-Length counts the bytes of the body, so the body has to be built first. MSG_NOSIGNAL
    // turns a browser that has already gone into a failed send instead of a signal that could end
    // the process.
    void Answer(int status, const std::string& message) {
        if (_client < 0) return;
        std::string body =
            "<!doctype html><meta charset=\"utf-8\"><title>Quilbex</title><p>" + message + "</p>";
        std::string reply =
            "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Bad Request") +
            "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        ::send(_client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(_client);
        _client = -1;
    }

private:
    int _fd = -1;
    int _client = -1;
    int _port = 0;
};

// A missing key and a value that is not a string both give an empty string, so callers need one
// test for either: a numeric "sub" reads as no "sub".
std::string Field(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Text that is not a JSON object gives endpoints with every field empty, which Login later reports
// as missing settings.
DesktopSignInEndpoints DesktopSignInSettings::FromJson(const std::string& jsonText) {
    DesktopSignInEndpoints e;
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) return e;
    e.AuthorizationEndpoint = Field(j, "AuthorizationEndpoint");
    e.TokenEndpoint = Field(j, "TokenEndpoint");
    e.TokenCheckEndpoint = Field(j, "TokenCheckEndpoint");
    e.ClientId = Field(j, "ClientId");
    e.Scope = Field(j, "Scope");
    e.LoginHint = Field(j, "LoginHint");
    return e;
}

DesktopSignInKit::DesktopSignInKit(DesktopSignInSettings settings) : _settings(std::move(settings)) {}

bool DesktopSignInKit::Initialised(SignInProvider) const {
    return true;
}

void DesktopSignInKit::ConfigureGoogle(const GoogleSignInConfiguration& configuration) {
    std::lock_guard lock(_mutex);
    _googleClientId = configuration.WebClientId;
}

// Returns a copy that can be used after the lock is gone. The client id given to ConfigureGoogle
// fills in only where the settings leave Google's empty.
DesktopSignInEndpoints DesktopSignInKit::EndpointsOf(SignInProvider provider) const {
    DesktopSignInEndpoints e;
    if (auto it = _settings.providers.find(provider); it != _settings.providers.end()) e = it->second;
    std::lock_guard lock(_mutex);
    if (provider == SignInProvider::Google && e.ClientId.empty()) e.ClientId = _googleClientId;
    return e;
}

std::string DesktopSignInKit::Base64Url(const std::string& bytes) {
    // Base64 gives 4 characters for every 3 bytes or part of them, and EVP_EncodeBlock adds a
    // terminating zero. For 32 bytes that is 4 * 11 + 1 = 45.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    // Swaps the two characters that have a meaning in URLs, then drops the padding: the 44
    // characters for 32 bytes end in one "=", leaving 43.
    for (auto& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!out.empty() && out.back() == '=') out.pop_back();
    return out;
}

std::string DesktopSignInKit::Base64UrlDecode(const std::string& text) {
    std::string in = text;
    // Undoes Base64Url: the standard alphabet returns and the padding is restored, since
    // EVP_DecodeBlock takes whole groups of four. A text of 43 characters becomes 44.
    for (auto& c : in) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (in.size() % 4) in.push_back('=');
    std::string out(in.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    // A negative count means the text was not Base64; callers see an empty string.
    if (n < 0) return {};
    // EVP_DecodeBlock counts padding as zero bytes, so these come off the end: 44 characters
    // decode to 33 bytes, and one "=" leaves the real 32.
    std::size_t pad = 0;
    for (std::size_t i = in.size(); i > 0 && in[i - 1] == '='; --i) ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// Encodes the raw 32 digest bytes, not their hex form, giving 43 characters. This has to agree
// with the S256 method that Run names in the address.
std::string DesktopSignInKit::CodeChallenge(const std::string& verifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(verifier.data(), verifier.size(), digest, &n, EVP_sha256(), nullptr);
    return Base64Url(std::string(reinterpret_cast<char*>(digest), n));
}

// Multiples of 3 need no padding: 24 bytes give 32 characters and 48 give 64. Throws when the
// generator fails, so a token is not made from the zero-filled buffer; Run turns that into a
// NoRandom result.
std::string DesktopSignInKit::RandomToken(int bytes) {
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        throw std::runtime_error("no random bytes");
    return Base64Url(raw);
}

// Takes the part between the first two dots: in "aa.bb.cc" they are at 2 and 5, so "bb" is
// decoded. With fewer than two dots the result is empty, which Finish reports as NoIdToken.
std::string DesktopSignInKit::JwtPayload(const std::string& jwt) {
    std::size_t a = jwt.find('.');
    std::size_t b = a == std::string::npos ? a : jwt.find('.', a + 1);
    if (b == std::string::npos) return {};
    return Base64UrlDecode(jwt.substr(a + 1, b - a - 1));
}

void DesktopSignInKit::Login(SignInProvider provider, bool silent, LoginCallback callback) {
    auto endpoints = EndpointsOf(provider);
    if (endpoints.ClientId.empty() || endpoints.AuthorizationEndpoint.empty() ||
        endpoints.TokenEndpoint.empty()) {
        // Handed to a worker instead of being called here, so the caller does not get its callback
        // from inside Login.
        engine::HttpClient::Shared().RunOnWorker([callback = std::move(callback), provider] {
            callback(Failure("NoClientId",
                             std::string("no sign-in settings for ") + SignInProviderName(provider)));
        });
        return;
    }
    if (silent) {
        Refresh(provider, std::move(callback));
        return;
    }
    // The thread is detached because waiting for the browser can take the whole time-out; its own
    // reference keeps the kit alive until Run returns.
    auto self = shared_from_this();
    std::thread([self, provider, callback = std::move(callback)]() mutable {
        self->Run(provider, std::move(callback));
    }).detach();
}

void DesktopSignInKit::Run(SignInProvider provider, LoginCallback callback) {
    auto endpoints = EndpointsOf(provider);
    // The listener comes first because its port is part of the redirect address, and it must be
    // listening before the browser can be sent there.
    Loopback listener;
    // The listener is shut before anyone hears the outcome.
    auto done = [&](SignInResult result) {
        listener.Close();
        callback(std::move(result));
    };
    if (listener.Port() == 0) return done(Failure("NoListener", "the loopback listener could not start"));
    std::string redirectUri = "http://127.0.0.1:" + std::to_string(listener.Port()) + CallbackPath;
    // The state ties the browser's answer to this attempt. The verifier stays in the process until
    // Exchange; the browser is given just its hash.
    std::string state, verifier;
    try {
        state = RandomToken(24);
        verifier = RandomToken(48);
    } catch (const std::exception& e) {
        return done(Failure("NoRandom", e.what()));
    }
    using engine::HttpClient;
    // The configured endpoint may already have a query, hence the choice of "?" or "&". State and
    // challenge go in unescaped because Base64Url leaves only letters, digits, "-" and "_".
    std::string url =
        endpoints.AuthorizationEndpoint +
        (endpoints.AuthorizationEndpoint.find('?') == std::string::npos ? "?" : "&") +
        "response_type=code&client_id=" + HttpClient::UrlEncode(endpoints.ClientId) +
        "&redirect_uri=" + HttpClient::UrlEncode(redirectUri) +
        "&scope=" + HttpClient::UrlEncode(endpoints.Scope.empty() ? "openid" : endpoints.Scope) +
        "&state=" + state + "&code_challenge=" + CodeChallenge(verifier) + "&code_challenge_method=S256";
    if (!endpoints.LoginHint.empty()) url += "&login_hint=" + HttpClient::UrlEncode(endpoints.LoginHint);
    if (!LinkOpener::Current()->Open(url))
        return done(Failure("NoBrowser", "the browser could not be opened"));

    // The time allowed starts after the browser was opened. The setting is in fractional seconds,
    // so it is converted to the clock's own unit before the addition.
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(_settings.timeoutSeconds));
    std::string target = listener.Accept(deadline);
    if (target.empty()) return done(Failure("TimedOut", "no answer from the browser"));
    std::size_t q = target.find('?');
    std::string path = target.substr(0, q);
    auto query = ParseQuery(q == std::string::npos ? "" : target.substr(q + 1));
    // One answer only, whatever it is: a second request finds the port closed.
    auto answer = [&](int status, const char* text) {
        listener.Answer(status, text);
        listener.Close();
    };
    if (path != CallbackPath) {
        answer(400, "Unexpected address.");
        return done(Failure("BadRedirect", "the answer came to another address"));
    }
    // The map's operator gives an empty string for a missing name, so an answer without a state
    // fails here too. This test precedes the reading of error and code, so neither is acted on for
    // another attempt.
    if (query["state"] != state) {
        answer(400, "This sign-in was not started here.");
        return done(Failure("StateMismatch", "the answer's state does not match"));
    }
    if (!query["error"].empty()) {
        answer(200, "Sign-in cancelled. You can close this window.");
        // The provider's word for a user who declined becomes Cancelled, so callers can tell it
        // from a failure; other errors keep the provider's text as the message.
        if (query["error"] == "access_denied") {
            SignInResult cancelled;
            cancelled.Status = SignInStatus::Cancelled;
            return done(cancelled);
        }
        return done(Failure("ProviderError", query["error"]));
    }
    if (query["code"].empty()) {
        answer(400, "No code.");
        return done(Failure("NoCode", "the answer holds no code"));
    }
    answer(200, "Signed in. You can close this window and return to the game.");
    // The listener is already closed by the answer, so the callback goes on directly. It is moved
    // from here, and the helper above refers to the same object, so that helper must not be called
    // after this line.
    Exchange(provider, endpoints, query["code"], redirectUri, verifier, std::move(callback));
}

void DesktopSignInKit::Exchange(SignInProvider provider, const DesktopSignInEndpoints& endpoints,
                                const std::string& code, const std::string& redirectUri,
                                const std::string& verifier, LoginCallback callback) {
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Post;
    request.Url = endpoints.TokenEndpoint;
    // The redirect address must repeat the one in the browser's request, and the verifier lets the
    // provider recompute the challenge it was given there.
    request.Body = engine::HttpFormBody{{{"grant_type", "authorization_code"},
                                         {"code", code},
                                         {"redirect_uri", redirectUri},
                                         {"client_id", endpoints.ClientId},
                                         {"code_verifier", verifier}}};
    auto self = shared_from_this();
    // Endpoints and code are captured by value, because the locals of Run that they refer to may
    // be gone when the reply arrives.
    engine::HttpClient::Shared().Send(
        std::move(request),
        [self, provider, endpoints, code, callback = std::move(callback)](engine::HttpResponse r) {
            if (!r.Ok()) return callback(Failure("Network", r.ErrorText));
            if (r.Status != 200) {
                // A JSON reply such as {"error":"invalid_grant"} gives "invalid_grant" as the
                // message; a 502 with an HTML page gives "502".
                auto j = nlohmann::json::parse(r.Body, nullptr, false);
                return callback(
                    Failure("TokenRefused", j.is_object() ? Field(j, "error") : std::to_string(r.Status)));
            }
            self->Finish(provider, endpoints, r.Body, code, callback);
        });
}

// Reading, writing and removing in the store share this key, so changing it would leave sign-ins
// kept earlier unreachable.
std::string DesktopSignInKit::RefreshKey(SignInProvider provider) {
    return std::string("SignInRefresh") + SignInProviderName(provider);
}

void DesktopSignInKit::Refresh(SignInProvider provider, LoginCallback callback) {
    std::string refresh;
    {
        // The token in memory goes before the stored one. The lock ends with this block because
        // EndpointsOf, called below, takes the same mutex.
        std::lock_guard lock(_mutex);
        if (auto it = _refresh.find(provider); it != _refresh.end()) {
            refresh = it->second;
        } else if (_settings.store) {
            refresh = _settings.store->Get(RefreshKey(provider)).value_or("");
        }
    }
    if (refresh.empty()) {
        engine::HttpClient::Shared().RunOnWorker([callback = std::move(callback)] {
            callback(Failure("SignInRequired", "no kept sign-in to renew"));
        });
        return;
    }
    auto endpoints = EndpointsOf(provider);
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Post;
    request.Url = endpoints.TokenEndpoint;
    request.Body = engine::HttpFormBody{
        {{"grant_type", "refresh_token"}, {"refresh_token", refresh}, {"client_id", endpoints.ClientId}}};
    auto self = shared_from_this();
    engine::HttpClient::Shared().Send(
        std::move(request),
        [self, provider, endpoints, callback = std::move(callback)](engine::HttpResponse r) {
            // A transport failure keeps its own name, so the caller can tell it from a refusal
            // that calls for an interactive sign-in.
            if (!r.Ok()) return callback(Failure("Network", r.ErrorText));
            if (r.Status != 200) return callback(Failure("SignInRequired", "the kept sign-in was refused"));
            self->Finish(provider, endpoints, r.Body, "", callback);
        });
}

// Serves both the first exchange and a renewal; a renewal passes an empty code, as no
// authorization code took part in it.
void DesktopSignInKit::Finish(SignInProvider provider, const DesktopSignInEndpoints& endpoints,
                              const std::string& body, const std::string& code, LoginCallback callback) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return callback(Failure("TokenUnreadable", "the token reply is not JSON"));
    SignInResult result;
    result.Status = SignInStatus::Success;
    result.IdToken = Field(j, "id_token");
    result.AccessToken = Field(j, "access_token");
    result.AuthorizationCode = code;
    // A reply may leave out the refresh token, and then the kept one stays in use. The lock ends
    // with this block, before any callback runs.
    if (std::string refresh = Field(j, "refresh_token"); !refresh.empty()) {
        std::lock_guard lock(_mutex);
        _refresh[provider] = refresh;
        if (_settings.store) _settings.store->Put(RefreshKey(provider), refresh);
    }
    // For Facebook the user comes from the token check endpoint, queried with the access token,
    // and not from an ID token. This needs a second request, so the result is copied into its
    // callback and completed there.
    if (provider == SignInProvider::Facebook) {
        if (result.AccessToken.empty() || endpoints.TokenCheckEndpoint.empty())
            return callback(Failure("NoAccessToken", "no access token or no token check"));
        engine::HttpRequest check;
        check.Url = endpoints.TokenCheckEndpoint;
        check.Headers = {{"Authorization", "Bearer " + result.AccessToken}};
        engine::HttpClient::Shared().Send(
            std::move(check), [result, callback](engine::HttpResponse r) mutable {
                // Parsing before the status check does no harm: with exceptions off, an unreadable
                // body gives a value that is not an object and fails the test below.
                auto info = nlohmann::json::parse(r.Body, nullptr, false);
                if (!r.Ok() || r.Status != 200 || !info.is_object() || Field(info, "sub").empty())
                    return callback(Failure("TokenCheckFailed", "the access token was not confirmed"));
                result.UserId = Field(info, "sub");
                result.DisplayName = Field(info, "name");
                callback(result);
            });
        return;
    }
    auto claims = nlohmann::json::parse(JwtPayload(result.IdToken), nullptr, false);
    if (!claims.is_object() || Field(claims, "sub").empty())
        return callback(Failure("NoIdToken", "the token reply holds no readable ID token"));
    // Field reads a list or a missing "aud" as empty, so neither matches a client id that is set.
    if (Field(claims, "aud") != endpoints.ClientId)
        return callback(Failure("WrongAudience", "the ID token was issued for another client"));
    result.UserId = Field(claims, "sub");
    result.Email = Field(claims, "email");
    result.DisplayName = Field(claims, "name");
    // Recorded before the callback, so a GetCredentialState call made from it already finds the
    // user. The block releases the lock first.
    if (provider == SignInProvider::Apple) {
        std::lock_guard lock(_mutex);
        _appleUsers[result.UserId] = CredentialState::Authorized;
    }
    callback(result);
}

// Memory and store must both be cleared, since Refresh falls back to the store when memory holds
// nothing. No user id is given, so all the Apple users are forgotten.
void DesktopSignInKit::Logout(SignInProvider provider) {
    std::lock_guard lock(_mutex);
    _refresh.erase(provider);
    if (_settings.store) _settings.store->Remove(RefreshKey(provider));
    if (provider == SignInProvider::Apple) _appleUsers.clear();
}

void DesktopSignInKit::GetCredentialState(const std::string& userId, CredentialCallback callback) {
    // A user with no recorded sign-in stays NotFound. The state is copied under the lock and
    // passed on after it, so the callback can call the kit again.
    CredentialState state = CredentialState::NotFound;
    {
        std::lock_guard lock(_mutex);
        if (auto it = _appleUsers.find(userId); it != _appleUsers.end()) state = it->second;
    }
    engine::HttpClient::Shared().RunOnWorker([callback = std::move(callback), state] { callback(state); });
}

}  // namespace platform
