// The account manager and the sign-in services over the scripted kit, against the local backend: who counts
// as logged in, what a login stores, what a logout clears, and how refused sessions log the player out.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "DevServerProcess.h"
#include "GameFixture.h"
#include "NetWait.h"
#include "core/GEvent.h"
#include "engine/event/EventBus.h"
#include "online/AppleLoginService.h"
#include "online/FaceBookLoginService.h"
#include "online/GoogleLoginService.h"
#include "online/SyncDataManager.h"
#include "platform/signin/ScriptedSignInKit.h"

namespace {

using Type = SyncDataManager::AccountType;
using platform::SignInProvider;
using platform::SignInResult;
using platform::SignInStatus;

SignInResult Ok(const char* user, const char* idToken = "", const char* access = "", const char* code = "") {
    SignInResult r;
    r.Status = SignInStatus::Success;
    r.UserId = user;
    r.IdToken = idToken;
    r.AccessToken = access;
    r.AuthorizationCode = code;
    return r;
}
// Builds a result without user id or tokens. An error name is filled in for Error alone, so a
// cancelled sign-in looks different from a failed one.
SignInResult Outcome(SignInStatus status) {
    SignInResult r;
    r.Status = status;
    r.ErrorName = status == SignInStatus::Error ? "Failed" : "";
    return r;
}

// Installs a fresh scripted kit and a local backend for each test and counts the login-state
// events. The kit and the time-out are global, so the destructor resets both for the tests that
// follow.
class Accounts : public GameTest {
protected:
    Accounts() {
        kit = std::make_shared<platform::ScriptedSignInKit>();
        platform::SignInKit::Install(kit);
        Loom::Initialize();
        NetworkUtil::DomainName() = dev.Base();
        NetworkUtil::DefaultTimeOut() = 2;
        engine::EventBus::Global().Subscribe<GEvent_Login_Third_Part_Logined_State_Changed>(
            [this](const auto&) { ++stateMessages; });
    }
    ~Accounts() override {
        NetworkUtil::DefaultTimeOut() = 10;
        platform::SignInKit::Install(nullptr);
    }
    SyncDataManager& Sync() { return SyncDataManager::Instance(); }
    // Pumps a frame per round, which lets answers from the network or a worker thread reach their
    // callback, and returns an empty optional when the time runs out.
    template <class V>
    std::optional<V> Wait(Catch<V>& got, double seconds = 6) {
        return got.WaitPumping([this] { Frames(1); }, seconds);
    }
    // The Apple service is a component, so it exists only once an object in the world carries it.
    // The first call creates that object and later calls reuse the instance; the Facebook and
    // Google services need no such step.
    AppleLoginService* Apple() {
        if (!AppleLoginService::Instance())
            World().CreateObject("AppleLoginService")->AddComponent<AppleLoginService>();
        return AppleLoginService::Instance();
    }
    std::shared_ptr<platform::ScriptedSignInKit> kit;
    DevServerProcess dev;
    // Counts events, not changes of single ids: a logout that clears several providers at once is
    // expected to add one.
    int stateMessages = 0;
};

TEST_F(Accounts, TheCurrentProviderIsTheFirstStoredInTheOrderFacebookGoogleApple) {
    struct Case {
        const char *facebook, *google, *apple;
        Type current;
    } cases[] = {
        {"", "", "", Type::None},
        {"", "", "a", Type::Apple},
        {"", "g", "a", Type::Google},
        {"f", "g", "", Type::Facebook},
    };
    // Each round writes all three ids, so an empty string also wipes what the row before had
    // stored. In the last row both "f" and "g" are present and Facebook wins because it is looked
    // at first.
    for (const auto& c : cases) {
        Sync().SetAccountUserId(c.facebook, Type::Facebook);
        Sync().SetAccountUserId(c.google, Type::Google);
        Sync().SetAccountUserId(c.apple, Type::Apple);
        EXPECT_EQ(Sync().GetCurLoginedAccountType(), c.current) << c.facebook << c.google << c.apple;
    }
    // The last row left "f" in place, so this checks the storage key under which the id is kept.
    // Renaming that key would lose the login of players who already have one stored.
    EXPECT_EQ(StatusUtil::Load("AccountUserIdFacebook", ""), "f");
}

TEST_F(Accounts, ALogoutWithTwoIdsSignsOutOfBothAndForgetsEveryCredential) {
    Sync().SetAccountUserId("f", Type::Facebook);
    Sync().SetAccountUserId("g", Type::Google);
    Sync().SetAccountUserId("a", Type::Apple);
    StatusUtil::GoogleIdToken("google-id-token");
    StatusUtil::AppleIdToken("apple-id-token");
    StatusUtil::AccountToken("7_session");
    // Facebook is the current provider here, yet the Google session must be ended too. The
    // sign-out therefore has to go by every stored id and not by the current account type.
    Sync().CleanSyncUserData();
    EXPECT_EQ(Sync().GetCurLoginedAccountType(), Type::None);
    EXPECT_EQ(StatusUtil::GoogleIdToken(), "");
    EXPECT_EQ(StatusUtil::AppleIdToken(), "");
    EXPECT_EQ(StatusUtil::AccountToken(), "");
    EXPECT_EQ(kit->CountCalls("Logout Facebook"), 1);
    EXPECT_EQ(kit->CountCalls("Logout Google"), 1);
    // One message for the whole logout, although several ids were cleared.
    EXPECT_EQ(stateMessages, 1);
}

// One login through a provider's service: what the kit is told to answer, and what the service
// must then report and store.
struct ServiceCase {
    const char* name;
    SignInProvider provider;
    bool initialised;
    SignInStatus status;
    // Looked up for the signed-in user after an Apple sign-in; the Facebook and Google rows leave
    // it at Authorized.
    platform::CredentialState credential;
    // Chooses where the kit's answer arrives: inside the Login call itself, or from a worker
    // thread, in which case frames must be pumped before the callback is seen.
    platform::ScriptedSignInKit::Answer answer;
    bool reported;
    // Empty when no id may be stored, which is the case in each row that reports false.
    const char* storedId;
};

// The last row shows that a successful Apple sign-in is not enough: with a revoked credential the
// service reports false and stores no id, but it does keep the credential state. The first row has
// a Success scripted that must not be reached, because the kit is not initialised.
const ServiceCase ServiceCases[] = {
    {"facebook before its kit is ready reports false at once", SignInProvider::Facebook, false,
     SignInStatus::Success, platform::CredentialState::Authorized,
     platform::ScriptedSignInKit::Answer::Caller, false, ""},
    {"facebook success stores the user id", SignInProvider::Facebook, true, SignInStatus::Success,
     platform::CredentialState::Authorized, platform::ScriptedSignInKit::Answer::Caller, true, "user-1"},
    {"facebook cancel stores nothing", SignInProvider::Facebook, true, SignInStatus::Cancelled,
     platform::CredentialState::Authorized, platform::ScriptedSignInKit::Answer::Caller, false, ""},
    {"google cancelled reports false and stores nothing", SignInProvider::Google, true,
     SignInStatus::Cancelled, platform::CredentialState::Authorized,
     platform::ScriptedSignInKit::Answer::Worker, false, ""},
    {"google error reports false", SignInProvider::Google, true, SignInStatus::Error,
     platform::CredentialState::Authorized, platform::ScriptedSignInKit::Answer::Worker, false, ""},
    {"google success from a worker thread stores id and token", SignInProvider::Google, true,
     SignInStatus::Success, platform::CredentialState::Authorized,
     platform::ScriptedSignInKit::Answer::Worker, true, "user-1"},
    {"apple authorised stores the user id", SignInProvider::Apple, true, SignInStatus::Success,
     platform::CredentialState::Authorized, platform::ScriptedSignInKit::Answer::Worker, true, "user-1"},
    {"apple revoked stores the state but no id", SignInProvider::Apple, true, SignInStatus::Success,
     platform::CredentialState::Revoked, platform::ScriptedSignInKit::Answer::Caller, false, ""},
};

class Services : public Accounts, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(Services, ReportAndStoreByTheKitsOutcome) {
    const auto& c = GetParam();
    // The kit must be fully scripted before Login is called, since an answer on the calling thread
    // can arrive before Login returns.
    kit->SetAnswer(c.answer);
    kit->SetInitialised(c.provider, c.initialised);
    SignInResult result = c.status == SignInStatus::Success ? Ok("user-1", "id-token", "access-token", "code")
                                                            : Outcome(c.status);
    kit->Script(c.provider, result);
    // The state is registered for "user-1", the same id that the scripted success carries; the two
    // must stay equal for the Apple rows to find it.
    kit->SetCredentialState("user-1", c.credential);
    // Created before the login so that the lines written during it are captured for the check at
    // the end.
    LogLines logs;
    Catch<bool> got;
    Type type = Type::None;
    switch (c.provider) {
        case SignInProvider::Facebook:
            type = Type::Facebook;
            FaceBookLoginService::Instance().Login(got.Callback());
            break;
        case SignInProvider::Google:
            type = Type::Google;
            GoogleLoginService::Instance().Login(got.Callback(), false);
            break;
        case SignInProvider::Apple:
            type = Type::Apple;
            Apple()->Login(got.Callback());
            break;
    }
    // An empty optional equals neither true nor false, so a callback that never ran fails this
    // check in every row.
    EXPECT_EQ(Wait(got), c.reported);
    EXPECT_EQ(Sync().GetAccountUserId(type), c.storedId);
    if (c.provider == SignInProvider::Google) {
        EXPECT_EQ(StatusUtil::GoogleIdToken(), c.reported ? "id-token" : "");
    }
    if (c.provider == SignInProvider::Apple) {
        // Checked for the revoked row as well: the state is stored even though the login is
        // reported as failed.
        EXPECT_EQ(StatusUtil::CredentialState(), platform::CredentialStateName(c.credential));
    }
    // Logs carry outcomes, never the kit's credentials.
    for (const auto& line : logs.Lines()) {
        // The two texts are the ones handed to Ok above. If they are changed there and not here,
        // these searches would pass without testing anything.
        EXPECT_EQ(line.find("access-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("id-token"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Services, ::testing::ValuesIn(ServiceCases),
                         testsupport::NamedBy([](const ServiceCase& c) { return std::string(c.name); }));

TEST_F(Accounts, LogoutsClearWhatEachServiceStored) {
    Sync().SetAccountUserId("g", Type::Google);
    StatusUtil::GoogleIdToken("google-id-token");
    // The service's own LogOut has to remove both the stored id and the token. If the id stayed
    // behind, the manager would still count the player as logged in through Google.
    GoogleLoginService::Instance().LogOut();
    EXPECT_TRUE(Sync().IsNullAccountUserId(Type::Google));
    EXPECT_EQ(StatusUtil::GoogleIdToken(), "");

    Sync().SetAccountUserId("a", Type::Apple);
    StatusUtil::AppleIdToken("t");
    StatusUtil::AppleAuthorizationCode("c");
    StatusUtil::CredentialState("Authorized");
    Apple()->LogOut();
    EXPECT_TRUE(Sync().IsNullAccountUserId(Type::Apple));
    // The three values are joined so that one comparison covers them: the sum is empty only if
    // each part is.
    EXPECT_EQ(
        StatusUtil::AppleIdToken() + StatusUtil::AppleAuthorizationCode() + StatusUtil::CredentialState(),
        "");
}

// One answer of the backend to an upload or a download, and whether the player is still logged in
// afterwards.
struct RefusalCase {
    const char* name;
    bool upload;
    int status;
    int delayMs;
    bool loggedOut;
};

// 403 and 410 mean that the session was refused and end the login. A 500 or a missing reply says
// nothing about the session, so the player must stay logged in. The last row is scripted with 200,
// but its 4000 ms delay passes the time-out of 2, which makes it a missing reply.
const RefusalCase Refusals[] = {
    {"download 410 logs out", false, 410, 0, true},
    {"download 403 logs out", false, 403, 0, true},
    {"download 500 keeps the login", false, 500, 0, false},
    {"upload 410 logs out", true, 410, 0, true},
    {"upload without a reply keeps the login", true, 200, 4000, false},
};

class SessionRefusals : public Accounts, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SessionRefusals, EndTheLoginOnlyWhenTheBackendRefusesTheSession) {
    const auto& c = GetParam();
    // Gives the player a login that can be lost; without a stored id the current account type
    // would be None in every row.
    Sync().SetAccountUserId("g", Type::Google);
    StatusUtil::GoogleIdToken("google-id-token");
    dev.Script({{"path", "/api/accountData/v2"},
                {"method", c.upload ? "POST" : "GET"},
                {"status", c.status},
                {"body", c.status == 200 ? "{}" : ""},
                {"delayMs", c.delayMs}});
    Catch<bool> got;
    auto cb = got.Callback();
    if (c.upload) {
        Sync().UploadLocalDataToServer(cb);
    } else {
        // A download hands over a record and an upload a bool. Reducing the record to "not null"
        // lets both branches share one Catch.
        Sync().RequestDataFromServer([cb](std::shared_ptr<PlayerSyncData> r) { cb(r != nullptr); }, true);
    }
    // False is expected in every row, whether the login ends or not. What separates the rows is
    // the stored state checked next.
    EXPECT_EQ(Wait(got), false);
    EXPECT_EQ(Sync().GetCurLoginedAccountType() == Type::None, c.loggedOut);
    EXPECT_EQ(StatusUtil::AccountToken().empty(), c.loggedOut);
    // The event must come once with a logout and not at all when the login is kept, so listeners
    // are not told of a change that did not happen.
    EXPECT_EQ(stateMessages, c.loggedOut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionRefusals, ::testing::ValuesIn(Refusals),
                         testsupport::NamedBy([](const RefusalCase& c) { return std::string(c.name); }));

TEST_F(Accounts, ADownloadOfAnEmptyObjectMergesADefaultRecordAndCallsBackWithIt) {
    dev.Script({{"path", "/api/accountData/v2"}, {"method", "GET"}, {"status", 200}, {"body", "{}"}});
    // A local value that the default record must not overwrite: merging an empty download has to
    // leave the 40 coins as they are.
    StatusUtil::Coin(40);
    Catch<std::shared_ptr<PlayerSyncData>> got;
    Sync().RequestDataFromServer(got.Callback(), true);
    auto record = Wait(got);
    // Both the optional and the pointer inside it are tested, because the callback could also have
    // run with a null record.
    ASSERT_TRUE(record && *record);
    EXPECT_EQ((*record)->HighestLevel, 0);
    EXPECT_EQ(StatusUtil::Coin(), 40);
    EXPECT_EQ(StatusUtil::MinSideLevelStartLevel(), 0);
}

}  // namespace
