// The providers the local backend plays: the bind routes trust only tokens its providers signed, for the
// right provider, audience and subject, still valid; one identity is one account on every device.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "CaseNames.h"
#include "DevServerProcess.h"
#include "platform/signin/DesktopSignInKit.h"

namespace {

using nlohmann::json;
using Kit = platform::DesktopSignInKit;

// Plays the client's side of signing in: Authorize fetches a code, Redeem exchanges it for tokens,
// and Post hands tokens to the bind routes. The parameterised test skips that exchange and has the
// server process sign claims directly, so that one detail at a time can be altered. Post and
// Redeem report a lost connection as status -1. Now gives whole seconds since the Unix epoch, the
// unit of the "exp" claim.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Providers : public ::testing::Test {
protected:
    Providers() : client("127.0.0.1", dev.Port()) {
        client.set_read_timeout(5, 0);
        // Authorize reads the code from the Location header of the 302; a client that followed the
        // redirect would request the callback address instead.
        client.set_follow_location(false);
    }
    httplib::Headers Session(const std::string& token) {
        return {{"X-CLIENT", "android/1.0.0"}, {"X-ZKM-SESSION-TOKEN", token}, {"X-COUNTRY", "US"}};
    }
    // Unlike a recorded failure, an empty token shows up only in the status of the caller's next
    // request.
    std::string Register() {
        auto res = client.Post("/api/user/register", {{"X-CLIENT", "android/1.0.0"}},
                               "package_name=" + std::string(DevServerProcess::Package),
                               "application/x-www-form-urlencoded");
        return res && res->status == 200 ? json::parse(res->body).value("token", "") : "";
    }
    // The client library encodes the form parameters itself, so tokens and names go in unescaped.
    int Post(const std::string& path, const std::string& session, const httplib::Params& form) {
        auto res = client.Post(path, Session(session), form);
        return res ? res->status : -1;
    }
    // An authorization code as the browser would bring it back, with the verifier that redeems it.
    struct Grant {
        // Kept together because redemption must present all three; tests copy a grant and change
        // one of them to provoke a refusal.
        std::string code, verifier, redirect;
    };
    Grant Authorize(const std::string& provider, const std::string& client_id, const std::string& identity,
                    const std::string& redirect = "http://127.0.0.1:4711/callback") {
        // The verifier stays in the grant, and only the challenge derived from it goes into the
        // request. The server can match the two when the code is redeemed.
        Grant g{"", Kit::RandomToken(32), redirect};
        httplib::Params q{{"response_type", "code"},
                          {"client_id", client_id},
                          {"redirect_uri", redirect},
                          {"state", "s1"},
                          {"code_challenge", Kit::CodeChallenge(g.verifier)},
                          {"code_challenge_method", "S256"},
                          {"login_hint", identity}};
        auto res = client.Get("/oauth/" + provider + "/authorize", q, httplib::Headers{});
        EXPECT_TRUE(res && res->status == 302);
        // EXPECT does not stop the helper, so without a response it returns here with an empty
        // code.
        if (!res) return g;
        std::string location = res->get_header_value("Location");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(location.rfind(redirect + "?code=", 0), 0u) << location;
        // From "...?code=abc&state=s1" this takes "abc". With no "&" after the code, find returns
        // npos and substr simply runs to the end.
        auto start = location.find("code=") + 5;
        g.code = location.substr(start, location.find('&', start) - start);
        return g;
    }
    // The status comes back through the reference so that refusals can be tested too. Parsing runs
    // without exceptions, so a body that is not JSON gives a discarded value instead of aborting
    // the test.
    json Redeem(const std::string& provider, const Grant& g, const std::string& client_id, int& status) {
        auto res =
            client.Post("/oauth/" + provider + "/token", httplib::Params{{"grant_type", "authorization_code"},
                                                                         {"code", g.code},
                                                                         {"redirect_uri", g.redirect},
                                                                         {"client_id", client_id},
                                                                         {"code_verifier", g.verifier}});
        status = res ? res->status : -1;
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    std::string Subject(const std::string& jwt) { return json::parse(Kit::JwtPayload(jwt)).value("sub", ""); }

    // Declared before client, whose initialiser needs the port.
    DevServerProcess dev;
    httplib::Client client;
};

struct TokenCase {
    const char* name;
    // The route also decides which provider the test signs for.
    const char* path;
    // Changes to the valid claims; `null` removes a claim.
    json change;
    // When set, the form names "player-1" while the token's subject stays "player-9".
    bool claimOtherUid;
    int status;
};

// Two changes are not literal values: "exp" is an offset in seconds from the moment the test runs,
// since this table is built at program start, and "iss" is a provider name that is expanded to
// that provider's issuer URL. Others replace the claim as they stand.
const TokenCase TokenCases[] = {
    {"a valid google id token binds", "/api/user/bindGoogle", json::object(), false, 200},
    {"an expired token is refused", "/api/user/bindGoogle", {{"exp", -60}}, false, 403},
    {"a token for another audience is refused",
     "/api/user/bindGoogle",
     {{"aud", "someone-else"}},
     false,
     403},
    {"a token of another provider is refused", "/api/user/bindGoogle", {{"iss", "facebook"}}, false, 403},
    {"an access token is no id token", "/api/user/bindGoogle", {{"token_use", "access"}}, false, 403},
    {"a valid apple identity token binds", "/api/user/bindApple", json::object(), false, 200},
    {"an apple token whose subject is not the uid is refused", "/api/user/bindApple", json::object(), true,
     403},
    {"a valid facebook access token binds", "/api/user/bindFacebook", json::object(), false, 200},
    {"a facebook token whose subject is not the uid is refused", "/api/user/bindFacebook", json::object(),
     true, 403},
};

// Providers already derives from googletest's Test, so only the parameter interface is added. Each
// case gets a fresh server, and no binding carries over to the next one.
class BindTokens : public Providers, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(BindTokens, AreCheckedBeforeAnythingIsBound) {
    const auto& c = GetParam();
    std::string path = c.path;
    // Apple is the fallback when the path contains neither of the other two names.
    std::string provider = path.find("Google") != std::string::npos     ? "google"
                           : path.find("Facebook") != std::string::npos ? "facebook"
                                                                        : "apple";
    std::string aud = provider == "google"     ? DevServerProcess::GoogleClient
                      : provider == "facebook" ? DevServerProcess::FacebookClient
                                               : DevServerProcess::AppleClient;
    // A full set of claims the route should accept. Facebook is bound with an access token, the
    // other two with an ID token, hence the different "token_use".
    json claims{{"iss", dev.Base() + "oauth/" + provider},
                {"sub", "player-9"},
                {"aud", aud},
                {"exp", Now() + 600},
                {"token_use", provider == "facebook" ? "access" : "id"}};
    // The Google form has no uid field, so the account can come only from the token. The other two
    // send a uid that must agree with the token's subject.
    auto form = [&](const std::string& token, const std::string& uid) -> httplib::Params {
        if (provider == "google") return {{"idToken", token}};
        if (provider == "apple")
            return {{"uid", uid}, {"name", "test"}, {"identityToken", token}, {"authorizationCode", "c"}};
        return {{"uid", uid}, {"name", "test"}, {"avatar", "test"}, {"accessToken", token}};
    };
    // Copied before the changes, because the second device below must bind with unaltered claims.
    json valid = claims;
    for (const auto& [key, value] : c.change.items()) {
        if (key == "exp") {
            // With -60 the token ran out a minute ago.
            claims["exp"] = Now() + value.get<int>();
        } else if (key == "iss") {
            // The value "facebook" becomes a real issuer of this server, just not the one this
            // route accepts.
            claims["iss"] = dev.Base() + "oauth/" + value.get<std::string>();
        } else {
            claims[key] = value;
        }
    }
    std::string session = Register();
    EXPECT_EQ(Post(path, session, form(dev.Sign(claims), c.claimOtherUid ? "player-1" : "player-9")),
              c.status);
    // Written whether or not the bind succeeded. After a refusal the progress stays with this
    // session, and the account of player-9 must not show it.
    client.Post("/api/accountData/v2", Session(session), R"({"HighestLevel":3})", "application/json");
    // Another device bound properly to player-9 sees that progress only when the first bind went through.
    std::string other = Register();
    // Has to succeed in every case, also after a refusal; otherwise the null payload below would
    // prove nothing.
    ASSERT_EQ(Post(path, other, form(dev.Sign(valid), "player-9")), 200);
    auto read = client.Get("/api/accountData/v2", Session(other));
    ASSERT_TRUE(read);
    auto payload = json::parse(read->body)["payload"];
    if (c.status == 200) {
        EXPECT_EQ(payload["HighestLevel"], 3);
    } else {
        EXPECT_TRUE(payload.is_null());
    }
}

// Test names come from the sentences in the table, so those must stay distinct: googletest rejects
// duplicate names.
INSTANTIATE_TEST_SUITE_P(Cases, BindTokens, ::testing::ValuesIn(TokenCases),
                         testsupport::NamedBy([](const TokenCase& c) { return std::string(c.name); }));

TEST_F(Providers, AForgedTokenSignedWithAnotherKeyIsRefused) {
    // The same claims under a key of our own: the signature cannot match the server's.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    // RS256 means RSA with SHA-256, which is what the signing below does; the token is therefore
    // well formed and wrong only in its key.
    std::string header = Kit::Base64Url(R"({"alg":"RS256","typ":"JWT"})");
    std::string body = Kit::Base64Url(json{
        {"iss", dev.Base() + "oauth/google"},
        {"sub", "x"},
        {"aud", DevServerProcess::GoogleClient},
        {"exp", Now() + 600},
        {"token_use", "id"}}.dump());
    // The signature covers the two encoded parts with the dot between them, not the raw JSON.
    std::string input = header + "." + body;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t len = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key);
    // With a null buffer the call only reports the largest signature size. The second call signs
    // and sets len to the real length, which is why the string is cut to len afterwards.
    EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(input.data()), input.size());
    std::string sig(len, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                   reinterpret_cast<const unsigned char*>(input.data()), input.size());
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    std::string forged = input + "." + Kit::Base64Url(sig.substr(0, len));
    // Each attempt uses a new session: first a signature from the other key, then an empty
    // signature, then text without the three parts of a token.
    EXPECT_EQ(Post("/api/user/bindGoogle", Register(), {{"idToken", forged}}), 403);
    EXPECT_EQ(Post("/api/user/bindGoogle", Register(), {{"idToken", header + "." + body + "."}}), 403);
    EXPECT_EQ(Post("/api/user/bindGoogle", Register(), {{"idToken", "not-a-token"}}), 403);
}

TEST_F(Providers, OneIdentityOnTwoDevicesIsOneRecord) {
    std::string first = Register(), second = Register();
    // The order matters: the first device binds and saves before the second one binds. Each goes
    // through its own code and tokens, and only the login hint "alice" is common to both.
    for (const auto& session : {first, second}) {
        auto grant = Authorize("google", DevServerProcess::GoogleClient, "alice");
        int status = 0;
        auto tokens = Redeem("google", grant, DevServerProcess::GoogleClient, status);
        ASSERT_EQ(status, 200);
        EXPECT_EQ(Post("/api/user/bindGoogle", session, {{"idToken", tokens["id_token"]}}), 200);
        if (session == first)
            client.Post("/api/accountData/v2", Session(first), R"({"HighestLevel":2,"Coin":9})",
                        "application/json");
    }
    auto read = client.Get("/api/accountData/v2", Session(second));
    ASSERT_TRUE(read);
    EXPECT_EQ(json::parse(read->body)["payload"]["Coin"], 9);
}

TEST_F(Providers, ACodeIsRedeemedOnceWithItsVerifierAndItsOwnRedirect) {
    int status = 0;
    auto grant = Authorize("google", DevServerProcess::GoogleClient, "bob");
    // A copy, so the untouched grant can be tried afterwards.
    Grant wrongVerifier = grant;
    wrongVerifier.verifier = Kit::RandomToken(32);
    Redeem("google", wrongVerifier, DevServerProcess::GoogleClient, status);
    EXPECT_EQ(status, 400);
    // The failed try spent the code.
    Redeem("google", grant, DevServerProcess::GoogleClient, status);
    EXPECT_EQ(status, 400);

    // Every attempt spends its code, so each further check starts with a new one.
    grant = Authorize("google", DevServerProcess::GoogleClient, "bob");
    Grant otherPort = grant;
    // Only the port differs, 4712 instead of 4711, and the redirect must still match the
    // authorized one exactly.
    otherPort.redirect = "http://127.0.0.1:4712/callback";
    Redeem("google", otherPort, DevServerProcess::GoogleClient, status);
    EXPECT_EQ(status, 400);

    grant = Authorize("google", DevServerProcess::GoogleClient, "bob");
    auto tokens = Redeem("google", grant, DevServerProcess::GoogleClient, status);
    ASSERT_EQ(status, 200);
    // Both tokens must name the same subject, so that either of them leads to the same account.
    EXPECT_EQ(Subject(tokens["id_token"]), Subject(tokens["access_token"]));
    // An exact repeat of the successful request, refused because the code is already used.
    Redeem("google", grant, DevServerProcess::GoogleClient, status);
    EXPECT_EQ(status, 400);
}

TEST_F(Providers, TheAuthorizationEndpointRefusesStrangersAndSendsNothingOffTheLoopback) {
    struct Case {
        const char* clientId;
        const char* redirect;
        int status;
    } cases[] = {
        {"someone-else", "http://127.0.0.1:4711/callback", 400},
        {DevServerProcess::GoogleClient, "http://attacker.invalid/callback", 400},
        {DevServerProcess::GoogleClient, "http://127.0.0.1.attacker.invalid:80/callback", 400},
        {DevServerProcess::GoogleClient, "http://127.0.0.1:4711/callback", 302},
    };
    for (const auto& c : cases) {
        httplib::Params q{{"response_type", "code"},
                          {"client_id", c.clientId},
                          {"redirect_uri", c.redirect},
                          {"state", "s"},
                          {"code_challenge", Kit::CodeChallenge("v")},
                          {"code_challenge_method", "S256"},
                          {"login_hint", "carol"}};
        auto res = client.Get("/oauth/google/authorize", q, httplib::Headers{});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.clientId << " " << c.redirect;
    }
}

TEST_F(Providers, TheTokenCheckConfirmsOnlyLiveAccessTokens) {
    auto grant = Authorize("facebook", DevServerProcess::FacebookClient, "dana");
    int status = 0;
    auto tokens = Redeem("facebook", grant, DevServerProcess::FacebookClient, status);
    ASSERT_EQ(status, 200);
    // This provider issues no ID token, which is why its bind route takes the access token.
    EXPECT_FALSE(tokens.contains("id_token"));
    auto ok = client.Get("/oauth/facebook/tokeninfo",
                         {{"Authorization", "Bearer " + tokens["access_token"].get<std::string>()}});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(json::parse(ok->body)["sub"], Subject(tokens["access_token"]));
    auto bad = client.Get("/oauth/facebook/tokeninfo", {{"Authorization", "Bearer forged"}});
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 401);
    auto keys = client.Get("/oauth/jwks");
    ASSERT_TRUE(keys);
    EXPECT_EQ(json::parse(keys->body)["keys"][0]["alg"], "RS256");
    // "d" is the private exponent of an RSA key in JWK form; the published key set may hold only
    // the public half.
    EXPECT_FALSE(json::parse(keys->body)["keys"][0].contains("d"));
}

}  // namespace
