// The desktop sign-in kit against the local backend's providers: the browser is played by a fetch, the
// answer comes to a one-shot loopback listener; state and PKCE hold, strangers and late answers find it shut.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "DevServerProcess.h"
#include "NetWait.h"
#include "TempFolder.h"
#include "platform/credentials/EncryptedFileStore.h"
#include "platform/links/FollowingLinkOpener.h"
#include "platform/signin/DesktopSignInKit.h"

namespace {

using platform::DesktopSignInKit;
using platform::SignInProvider;
using platform::SignInResult;
using platform::SignInStatus;

// Drives complete sign-ins without a real browser. Kit builds a DesktopSignInKit whose endpoints
// lie on the local server, and Login starts it and waits for its callback. In between, the kit
// hands its authorization address to the installed LinkOpener: FollowingLinkOpener walks through
// the pages, while StepOpener runs a test's own steps on a thread. The installed opener is shared
// by the process, so the fixture takes it away at the end. Param and PortOpen let tests inspect
// the address and the loopback listener behind it.
std::string Param(const std::string& url, const std::string& name) {
    // The "=" is part of the search, so "code_challenge" does not match "code_challenge_method".
    auto at = url.find(name + "=");
    if (at == std::string::npos) return "";
    auto end = url.find('&', at);
    // For the last parameter end is npos; the length is then still huge and substr stops at the
    // end of the address.
    return httplib::detail::decode_url(url.substr(at + name.size() + 1, end - at - name.size() - 1), true);
}

// Plays the browser with a test's own steps, on a thread of its own.
class StepOpener : public platform::LinkOpener {
public:
    explicit StepOpener(std::function<void(const std::string&)> steps) : _steps(std::move(steps)) {}
    ~StepOpener() override {
        // The steps capture test variables by reference, so no thread may outlive the opener.
        // Destroying it is also how a test waits for its steps to finish.
        for (auto& t : _threads) t.join();
    }

protected:
    bool Launch(const std::string& url) override {
        // Launch has to return at once: the steps talk to the kit's listener, which could not
        // answer while the kit is held up here.
        _threads.emplace_back(_steps, url);
        return true;
    }

private:
    std::function<void(const std::string&)> _steps;
    std::vector<std::thread> _threads;
};

bool PortOpen(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // The connect succeeds only if something listens on that port, and a closed listener on
    // loopback refuses at once.
    bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return open;
}

class DesktopKit : public ::testing::Test {
protected:
    // Runs before dev is destroyed, so steps still using the server are joined while it exists.
    ~DesktopKit() override { platform::LinkOpener::Install(nullptr); }

    std::shared_ptr<DesktopSignInKit> Kit(const std::string& identity, double timeout = 10,
                                          std::shared_ptr<platform::CredentialStore> store = nullptr) {
        platform::DesktopSignInSettings settings;
        settings.store = std::move(store);
        settings.timeoutSeconds = timeout;
        const std::pair<SignInProvider, const char*> providers[] = {{SignInProvider::Google, "google"},
                                                                    {SignInProvider::Facebook, "facebook"},
                                                                    {SignInProvider::Apple, "apple"}};
        for (auto [provider, name] : providers) {
            platform::DesktopSignInEndpoints e;
            // Base() ends in a slash, so Google's root becomes the base followed by "oauth/google"
            // and then "/authorize" and so on.
            std::string root = dev.Base() + "oauth/" + name;
            e.AuthorizationEndpoint = root + "/authorize";
            e.TokenEndpoint = root + "/token";
            e.TokenCheckEndpoint = root + "/tokeninfo";
            // Google's id stays empty here and comes through ConfigureGoogle below, so both ways
            // of giving a client id are used.
            e.ClientId = provider == SignInProvider::Facebook ? DevServerProcess::FacebookClient
                         : provider == SignInProvider::Apple  ? DevServerProcess::AppleClient
                                                              : "";
            // The hint picks who signs in at the local provider; "deny" makes it refuse.
            e.LoginHint = identity;
            settings.providers[provider] = e;
        }
        auto kit = std::make_shared<DesktopSignInKit>(settings);
        kit->ConfigureGoogle({DevServerProcess::GoogleClient, true, false});
        return kit;
    }
    SignInResult Login(DesktopSignInKit& kit, SignInProvider provider, bool silent = false) {
        Catch<SignInResult> got;
        kit.Login(provider, silent, got.Callback());
        // Longer than the kit's default limit of 10 seconds, so the kit's own timeout is reported
        // before this wait gives up.
        auto result = got.Wait(15);
        EXPECT_TRUE(result) << "the kit never answered";
        // An empty result lets the calling test go on to its own checks instead of reading an
        // empty optional.
        return result.value_or(SignInResult{});
    }

    DevServerProcess dev;
};

TEST_F(DesktopKit, AGoogleSignInThroughTheBrowserGivesTheIdentitysIdToken) {
    auto opener = std::make_shared<platform::FollowingLinkOpener>();
    platform::LinkOpener::Install(opener);
    auto kit = Kit("erin");
    auto result = Login(*kit, SignInProvider::Google);
    ASSERT_EQ(result.Status, SignInStatus::Success) << result.ErrorName << " " << result.ErrorMessage;
    EXPECT_FALSE(result.UserId.empty());
    EXPECT_NE(DesktopSignInKit::JwtPayload(result.IdToken).find(result.UserId), std::string::npos);
    ASSERT_EQ(opener->Opened().size(), 1u);
    const std::string url = opener->Opened()[0];
    EXPECT_EQ(Param(url, "code_challenge_method"), "S256");
    // A SHA-256 digest has 32 bytes, or 256 bits; at 6 bits a character, base64url without padding
    // needs 43 characters.
    EXPECT_EQ(Param(url, "code_challenge").size(), 43u);
    EXPECT_GE(Param(url, "state").size(), 32u);
    std::string redirect = Param(url, "redirect_uri");
    EXPECT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u) << redirect;
    // The listener answered once and is gone.
    int port = std::stoi(redirect.substr(17));
    EXPECT_FALSE(PortOpen(port));
    // The same identity again is the same subject; a silent sign-in renews it without the browser.
    EXPECT_EQ(Login(*kit, SignInProvider::Google).UserId, result.UserId);
    auto silent = Login(*kit, SignInProvider::Google, true);
    EXPECT_EQ(silent.Status, SignInStatus::Success);
    EXPECT_EQ(silent.UserId, result.UserId);
    // The two browser sign-ins opened one address each and the silent one added none.
    EXPECT_EQ(opener->Opened().size(), 2u);
}

TEST_F(DesktopKit, AKeptSignInRenewsSilentlyInTheNextRunUntilTheLogout) {
    platform::LinkOpener::Install(std::make_shared<platform::FollowingLinkOpener>());
    TempFolder folder("quilbex-signin-store");
    auto store = std::make_shared<platform::EncryptedFileStore>(folder.Path());
    // The temporary kit is gone after this statement, so the next run can rely only on what the
    // store wrote to the folder.
    auto first = Login(*Kit("jo", 10, store), SignInProvider::Google);
    ASSERT_EQ(first.Status, SignInStatus::Success);
    auto nextRun = Kit("jo", 10, std::make_shared<platform::EncryptedFileStore>(folder.Path()));
    auto silent = Login(*nextRun, SignInProvider::Google, true);
    EXPECT_EQ(silent.Status, SignInStatus::Success) << silent.ErrorName;
    EXPECT_EQ(silent.UserId, first.UserId);
    nextRun->Logout(SignInProvider::Google);
    auto afterLogout = Kit("jo", 10, std::make_shared<platform::EncryptedFileStore>(folder.Path()));
    // A third kit on the same folder shows that the logout cleared the stored sign-in and not just
    // the memory of nextRun.
    EXPECT_EQ(Login(*afterLogout, SignInProvider::Google, true).ErrorName, "SignInRequired");
}

TEST_F(DesktopKit, FacebookLearnsItsUserIdFromTheTokenCheck) {
    platform::LinkOpener::Install(std::make_shared<platform::FollowingLinkOpener>());
    auto result = Login(*Kit("frank"), SignInProvider::Facebook);
    ASSERT_EQ(result.Status, SignInStatus::Success) << result.ErrorName;
    EXPECT_FALSE(result.AccessToken.empty());
    // The access token is itself a JWT here, so the user id can be compared with its payload.
    EXPECT_EQ(DesktopSignInKit::JwtPayload(result.AccessToken).find(result.UserId) != std::string::npos,
              true);
}

TEST_F(DesktopKit, ARefusalIsACancelAndAProviderWithoutClientIdFailsAtOnce) {
    platform::LinkOpener::Install(std::make_shared<platform::FollowingLinkOpener>());
    EXPECT_EQ(Login(*Kit("deny"), SignInProvider::Apple).Status, SignInStatus::Cancelled);

    platform::DesktopSignInKit bare({});
    // A fresh opener, so that its list holds nothing from the refused Apple sign-in above.
    auto opener = std::make_shared<platform::FollowingLinkOpener>();
    platform::LinkOpener::Install(opener);
    auto none = Login(bare, SignInProvider::Google);
    EXPECT_EQ(none.Status, SignInStatus::Error);
    EXPECT_EQ(none.ErrorName, "NoClientId");
    EXPECT_TRUE(opener->Opened().empty());
    // A silent attempt gives the same error and not "SignInRequired", so the client id is checked
    // first.
    EXPECT_EQ(Login(bare, SignInProvider::Google, true).ErrorName, "NoClientId");
}

TEST_F(DesktopKit, AnAnswerWithAnotherStateIsRefusedAndTheListenerShuts) {
    int port = 0;
    // Starts as true, so the check below fails if the steps never get as far as the second
    // request.
    bool secondAnswered = true;
    platform::LinkOpener::Install(std::make_shared<StepOpener>([&](const std::string& url) {
        std::string redirect = Param(url, "redirect_uri");
        port = std::stoi(redirect.substr(17));
        httplib::Client local("127.0.0.1", port);
        local.Get("/callback?code=whatever&state=not-the-one");
        // This request carries the right state and still must get no response. The cast is true
        // for an HTTP response of any status, so false means the connection itself failed.
        secondAnswered = static_cast<bool>(local.Get("/callback?code=whatever&state=" + Param(url, "state")));
    }));
    auto result = Login(*Kit("gina"), SignInProvider::Google);
    EXPECT_EQ(result.ErrorName, "StateMismatch");
    // Releases the opener, whose destructor joins the thread; only then may port and
    // secondAnswered be read.
    platform::LinkOpener::Install(nullptr);
    EXPECT_FALSE(secondAnswered);
    EXPECT_FALSE(PortOpen(port));
}

TEST_F(DesktopKit, ACodeIssuedForAnotherPortIsRefusedAtTheExchange) {
    platform::LinkOpener::Install(std::make_shared<StepOpener>([&](const std::string& url) {
        std::string redirect = Param(url, "redirect_uri");
        int port = std::stoi(redirect.substr(17));
        // The provider is sent somewhere else; its code then reaches our listener.
        std::string elsewhere = url;
        elsewhere.replace(elsewhere.find("127.0.0.1%3A") + 12, std::to_string(port).size(),
                          std::to_string(port == 65000 ? 65001 : 65000));
        httplib::Client provider("127.0.0.1", dev.Port());
        // The redirect must not be followed, as its Location points to the wrong port; the query
        // is taken from it by hand.
        provider.set_follow_location(false);
        auto res = provider.Get(elsewhere.substr(elsewhere.find("/oauth/")));
        std::string location = res ? res->get_header_value("Location") : "";
        httplib::Client local("127.0.0.1", port);
        // The state was left as it was, so the listener accepts the callback and the refusal can
        // come only from the token exchange.
        local.Get("/callback" + location.substr(location.find('?')));
    }));
    auto result = Login(*Kit("hana"), SignInProvider::Google);
    EXPECT_EQ(result.Status, SignInStatus::Error);
    EXPECT_EQ(result.ErrorName, "TokenRefused");
}

TEST_F(DesktopKit, NoAnswerTimesOutAndShutsTheListener) {
    std::string redirect;
    platform::LinkOpener::Install(
        std::make_shared<StepOpener>([&](const std::string& url) { redirect = Param(url, "redirect_uri"); }));
    auto result = Login(*Kit("ivan", 0.5), SignInProvider::Google);
    EXPECT_EQ(result.ErrorName, "TimedOut");
    platform::LinkOpener::Install(nullptr);
    // stoi throws on an empty text, so the test stops here if the opener was never called.
    ASSERT_FALSE(redirect.empty());
    EXPECT_FALSE(PortOpen(std::stoi(redirect.substr(17))));
}

}  // namespace
