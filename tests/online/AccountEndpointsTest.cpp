// The account endpoints: the bind bodies by provider, and how each reply reaches its callback (on the main
// thread), against the local backend scripted to answer as the case needs.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "DevServerProcess.h"
#include "GameFixture.h"
#include "NetWait.h"
#include "ScriptedServer.h"
#include "online/FaceBookLoginService.h"
#include "online/NetInfoService.h"
#include "online/SyncDataNetworkUtil.h"
#include "platform/signin/ScriptedSignInKit.h"

namespace {

using nlohmann::json;

// The time-out and the installed kit are process-wide state, so the destructor puts back 10 and
// removes the kit; otherwise the next test in the same process would inherit them. The short value
// of 2 is what lets a reply delayed by 4000 ms count as no reply.
class NetFixture : public GameTest {
protected:
    NetFixture() {
        NetworkUtil::DefaultTimeOut() = 2;
        Loom::Initialize();
    }
    ~NetFixture() override {
        NetworkUtil::DefaultTimeOut() = 10;
        platform::SignInKit::Install(nullptr);
    }
    // Runs one game frame per round until the callback has delivered, and gives an empty optional
    // if nothing came in time. The default of 6 seconds outlasts both the time-out of 2 and the
    // longest scripted delay of 4000 ms, so a slow case still ends in a callback.
    template <class V>
    std::optional<V> Wait(Catch<V>& got, double seconds = 6) {
        auto value = got.WaitPumping([this] { Frames(1); }, seconds);
        EXPECT_EQ(got.Thread(), std::this_thread::get_id()) << "the callback must run on the main thread";
        return value;
    }
};

class BindBodies : public NetFixture {
protected:
    BindBodies() {
        NetworkUtil::DomainName() = server.Base();
        // The session token differs from the Facebook access token used below, so a bind body that
        // carried the session by mistake would not match the expected text.
        StatusUtil::AccountToken("7_session");
    }
    // Gives the body of the first request recorded for the path, or an empty string when there was
    // none, so a request that was never sent shows up as a mismatch. Each provider posts to its
    // own path, which is why the first match is enough.
    std::string Body(const std::string& path) {
        for (const auto& seen : server.Requests())
            if (seen.Path == path) return seen.Body;
        return "";
    }
    ScriptedServer server;
};

TEST_F(BindBodies, EachProviderSendsItsFieldsAndFacebookItsOwnAccessTokenNotTheSession) {
    // BindingToken is given just an account and a provider, so the Facebook access token has to be
    // held from an earlier login. This scripted login supplies it; without it the expected
    // "fb-access" would have no source.
    auto kit = std::make_shared<platform::ScriptedSignInKit>();
    platform::SignInKit::Install(kit);
    platform::SignInResult signedIn;
    signedIn.Status = platform::SignInStatus::Success;
    signedIn.UserId = "fb-1";
    signedIn.AccessToken = "fb-access";
    kit->Script(platform::SignInProvider::Facebook, signedIn);
    Catch<bool> login;
    FaceBookLoginService::Instance().Login(login.Callback());
    ASSERT_EQ(Wait(login), true);

    StatusUtil::AppleIdToken("apple-id-token");
    StatusUtil::AppleAuthorizationCode("apple-code");
    // For Google the account argument is itself the id token and travels as idToken, while
    // Facebook and Apple send it as uid. The two Apple credentials in the expected body come from
    // the StatusUtil values set above.
    struct Case {
        const char* provider;
        const char* account;
        const char* path;
        const char* body;
    } cases[] = {
        {"Google", "google-id-token", "/api/user/bindGoogle", "idToken=google-id-token"},
        {"Facebook", "fb-1", "/api/user/bindFacebook",
         "uid=fb-1&name=test&avatar=test&accessToken=fb-access"},
        {"Apple", "apple-1", "/api/user/bindApple",
         "uid=apple-1&name=test&identityToken=apple-id-token&authorizationCode=apple-code"},
    };
    for (const auto& c : cases) {
        Catch<std::pair<bool, int>> got;
        auto cb = got.Callback();
        // Catch holds a single value, so the two callback arguments are packed into a pair. The
        // lambda keeps its own copy of cb.
        SyncDataNetworkUtil::BindingToken(c.account, c.provider, [cb](bool ok, int status) {
            cb({ok, status});
        });
        auto answer = Wait(got);
        ASSERT_TRUE(answer) << c.provider;
        EXPECT_EQ(*answer, std::make_pair(true, 200)) << c.provider;
        EXPECT_EQ(Body(c.path), c.body) << c.provider;
    }
}

struct ReplyCase {
    const char* name;
    const char* method;
    const char* path;
    int status;
    const char* body;
    int delayMs;
    // What the call reported: success, whether a record came, the status passed on.
    bool success;
    bool record;
    // Compared for uploads in every case but for downloads only when they fail; the delete
    // callback carries no status at all.
    int reported;
};

// An empty object and a null payload both count as successful downloads, yet the first yields a
// record and the second none, so callers must test the record as well as the success flag. The
// 4000 ms row answers 200, but after the time-out, and is therefore reported with status 0.
const ReplyCase Replies[] = {
    {"download 410 is a failure with its status", "GET", "/api/accountData/v2", 410, "", 0, false, false,
     410},
    {"download time out is a failure with status 0", "GET", "/api/accountData/v2", 200, "{}", 4000, false,
     false, 0},
    {"download of an empty object gives a default record", "GET", "/api/accountData/v2", 200, "{}", 0, true,
     true, 200},
    {"download of a null payload gives no record", "GET", "/api/accountData/v2", 200, R"({"payload":null})",
     0, true, false, 200},
    {"upload answered DONE succeeds", "POST", "/api/accountData/v2", 200, "DONE", 0, true, false, 200},
    {"upload refused 403 fails with its status", "POST", "/api/accountData/v2", 403, "", 0, false, false,
     403},
    {"delete answered 204 without a body succeeds", "DELETE", "/api/user", 204, "", 0, true, false, 204},
    {"delete refused 500 fails", "DELETE", "/api/user", 500, "", 0, false, false, 500},
};

class AccountReplies : public NetFixture, public ::testing::WithParamInterface<ReplyCase> {
protected:
    AccountReplies() { NetworkUtil::DomainName() = dev.Base(); }
    DevServerProcess dev;
};

TEST_P(AccountReplies, ReachTheCallerAsTheStatusSays) {
    const auto& c = GetParam();
    dev.Script({{"path", c.path},
                {"method", c.method},
                {"status", c.status},
                {"body", c.body},
                {"delayMs", c.delayMs},
                {"contentType", "application/json"}});
    // Copied into a std::string because == between two const char pointers would compare
    // addresses, not text.
    std::string method = c.method;
    if (method == "GET") {
        Catch<std::tuple<bool, bool, int>> got;
        auto cb = got.Callback();
        SyncDataNetworkUtil::RequestServerData(
            [cb](bool ok, std::shared_ptr<PlayerSyncData> record, int status) {
                cb({ok, record != nullptr, status});
            });
        auto answer = Wait(got);
        ASSERT_TRUE(answer);
        EXPECT_EQ(std::get<0>(*answer), c.success);
        EXPECT_EQ(std::get<1>(*answer), c.record);
        if (!c.success) {
            EXPECT_EQ(std::get<2>(*answer), c.reported);
        }
    } else if (method == "POST") {
        Catch<std::shared_ptr<SyncDataNetworkUtil::ReportDataResponseData>> got;
        SyncDataNetworkUtil::SendLocalDataToServer("id", R"({"HighestLevel":1})", got.Callback());
        auto answer = Wait(got);
        ASSERT_TRUE(answer);
        // A refused upload still delivers a response object with its result and code. A null
        // pointer means that no reply came, as the last test of this suite shows.
        ASSERT_TRUE(*answer);
        EXPECT_EQ((*answer)->result, c.success);
        EXPECT_EQ((*answer)->eCode, c.reported);
    } else {
        Catch<bool> got;
        SyncDataNetworkUtil::DeleteUser(got.Callback());
        // Comparing the optional with a bool also catches a callback that never came, since an
        // empty optional equals neither true nor false.
        EXPECT_EQ(Wait(got), c.success);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AccountReplies, ::testing::ValuesIn(Replies),
                         testsupport::NamedBy([](const ReplyCase& c) { return std::string(c.name); }));

TEST_F(NetFixture, AnUploadWithoutAnyReplyCallsBackWithNothing) {
    // The test relies on nothing listening on this local port, so the connection itself fails and
    // there is no HTTP status to report.
    NetworkUtil::DomainName() = "http://127.0.0.1:9/";
    StatusUtil::AccountToken("7_session");
    Catch<std::shared_ptr<SyncDataNetworkUtil::ReportDataResponseData>> got;
    SyncDataNetworkUtil::SendLocalDataToServer("id", "{}", got.Callback());
    auto answer = Wait(got);
    ASSERT_TRUE(answer);
    // Two levels are checked: the optional says that the callback ran, and the null pointer inside
    // it says that no reply was received.
    EXPECT_EQ(*answer, nullptr);
}

}  // namespace
