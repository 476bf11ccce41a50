// The login popups over the whole app, the scripted sign-in kit and the local backend: each road ends with
// its toast, its login state and its popups, also when the popup is closed on the way.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "DevServerProcess.h"
#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/LanguageService.h"
#include "core/Settings.h"
#include "core/StatusUtil.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/PanelPopDeleteAccount.h"
#include "online/PanelPopLogin.h"
#include "online/PanelPopLoginInfo.h"
#include "online/SyncDataManager.h"
#include "platform/signin/ScriptedSignInKit.h"
#include "puzzle/PanelGame.h"
#include "ui/PanelMenu.h"
#include "ui/ToastManager.h"
#include "ui/framework/Tarvik.h"

namespace {

using Type = SyncDataManager::AccountType;
using Kit = platform::ScriptedSignInKit;

// Plays a Google login from the in-game menu to its last popup, with a scripted kit in place of
// the provider and a local server process answering the account calls. The fixture installs the
// kit and points the settings at that server before it builds the first scene, then waits for the
// game panel. A test scripts the kit's answer, and the server failure if the road needs one,
// before it presses the Google button, because the press starts the sign-in. Settle then pumps
// frames until requests and posted answers have died down, and the end state is read.
class LoginRoad : public GameTest {
protected:
    LoginRoad() {
        kit = std::make_shared<Kit>();
        platform::SignInKit::Install(kit);
        auto settings = Settings::LoadDefault();
        settings["GameConfig"]["URL_TEST_ROOT"] = dev.Base();
        settings["GameConfig"]["GoogleClientID"] = DevServerProcess::GoogleClient;
        Settings::Set(settings);
        // Level 2: the first level's tutorial hides the tool bar and its menu button.
        StatusUtil::CurrentNormalLevelIndex(1);
        StatusUtil::HighestNormalLevelIndex(1);
        // The scene is built from Settings::Current(), so the server address, the client id and
        // the level indices must be in place before this call.
        app::BuildFirstScene(Settings::Current());
        NetworkUtil::DomainName() = dev.Base();
        NetworkUtil::DefaultTimeOut() = 2;
        // ASSERT macros return from the function and cannot be used in a constructor, so a missing
        // game panel is recorded as a failure and the test body still runs.
        EXPECT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelGame>() != nullptr; }));
    }
    // The time-out and the installed kit live outside the fixture, so they are put back by hand
    // for the next test.
    ~LoginRoad() override {
        NetworkUtil::DefaultTimeOut() = 10;
        platform::SignInKit::Install(nullptr);
    }
    // A Google sign-in whose ID token the backend's provider signed for `subject`.
    platform::SignInResult GoogleSignIn(const std::string& subject) {
        // The exp claim counts seconds since the epoch, so now + 600 keeps the token valid for ten
        // minutes after signing.
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        platform::SignInResult r;
        r.Status = platform::SignInStatus::Success;
        r.UserId = subject;
        // The audience has to be the client id the constructor wrote into the settings, and the
        // issuer follows the address of the running server.
        r.IdToken = dev.Sign({{"iss", dev.Base() + "oauth/google"},
                              {"sub", subject},
                              {"aud", DevServerProcess::GoogleClient},
                              {"exp", now + 600},
                              {"token_use", "id"}});
        return r;
    }
    // Tapped where a player would, at the middle of the object.
    void TapAt(engine::Object* object) {
        auto c = object->Transform().WorldBounds();
        // The tap goes to a point on the screen, so what lies there decides who gets it, unlike a
        // direct onClick.Invoke. Bounds with x 100 and width 40 give x 120. It takes several
        // frames to play, hence the wait for Busy to end.
        engine::EventSystem::Current()->Tap({c.x + c.width / 2, c.y + c.height / 2});
        while (engine::EventSystem::Current()->Busy()) Frames(1);
        Frames(2);
    }
    // The game screen's menu, then its cloud row.
    PanelPopLogin* OpenLogin() {
        TapAt(Tarvik::GetPanel<PanelGame>()->GetObject()->Find("RTBtnBg/BtnMenu"));
        Step(0.5);
        auto* menu = Tarvik::GetPanel<PanelMenu>();
        if (!menu) {
            // ASSERT macros need a void function, so the failure is added by hand and null is
            // returned.
            ADD_FAILURE() << "the menu button opens no menu";
            return nullptr;
        }
        TapAt(menu->BtnCloud->GetObject());
        // Null is a regular result for a logged-in player, whose cloud row opens PanelPopLoginInfo
        // instead.
        return Tarvik::GetPanel<PanelPopLogin>();
    }
    std::string Toast() {
        auto* view = ToastManager::Instance().View();
        // The text of a hidden view is not read, so an earlier message cannot pass for a current
        // one; "" means that no toast is visible.
        if (!view || !view->GetObject()->ActiveSelf()) return "";
        return view->TextContent->GetText();
    }
    std::string Text(const char* key) { return LanguageService::Instance().GetText(key); }
    bool Settled() { return engine::HttpClient::Shared().Outstanding() == 0 && Loom::QueuedCount() == 0; }
    // Until no request and no posted answer has been seen for a quarter second of frames.
    void Settle() {
        int quiet = 0;
        // One idle look is not enough, since a road may be between two steps with its next request
        // not yet sent. A busy look sets the count back to 0, so 15 quiet looks followed by a busy
        // one need 16 more.
        PumpUntil([&] { return (quiet = Settled() ? quiet + 1 : 0) > 15; }, 10);
    }

    std::shared_ptr<Kit> kit;
    DevServerProcess dev;
};

// The same path can fail for GET or for POST, so method is what separates a failed download from a
// failed upload.
struct RoadCase {
    const char* name;
    bool signIn;         // the provider signs in (else it cancels)
    const char* script;  // a path the backend fails with 500, or ""
    const char* method;
    bool closeOnTheWay;  // the popup is closed while the spinner turns
    bool loggedIn;
};

const RoadCase Roads[] = {
    {"a cancelled sign in", false, "", "", false, false},
    {"a bind answered 500", true, "/api/user/bindGoogle", "POST", false, false},
    {"a failed download", true, "/api/accountData/v2", "GET", false, false},
    {"a failed upload", true, "/api/accountData/v2", "POST", false, false},
    {"a successful login", true, "", "", false, true},
    {"a successful login closed on the way", true, "", "", true, true},
    {"a failed bind closed on the way", true, "/api/user/bindGoogle", "POST", true, false},
};

// LoginRoad already brings the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring a second one.
class LoginRoads : public LoginRoad, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(LoginRoads, EndWithTheirToastLoginStateAndPopups) {
    const auto& c = GetParam();
    if (c.signIn) {
        kit->Script(platform::SignInProvider::Google, GoogleSignIn("sub-7"));
    } else {
        platform::SignInResult cancelled;
        cancelled.Status = platform::SignInStatus::Cancelled;
        kit->Script(platform::SignInProvider::Google, cancelled);
    }
    if (*c.script) dev.Script({{"path", c.script}, {"method", c.method}, {"status", 500}});
    // Held keeps the kit's answer back until ReleaseHeld, so the popup is gone before the result
    // arrives.
    kit->SetAnswer(c.closeOnTheWay ? Kit::Answer::Held : Kit::Answer::Worker);
    auto* popup = OpenLogin();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->RTBtnHolder->ActiveSelf());
    popup->BtnLogin_Google->onClick.Invoke();
    // The spinner must be on as soon as the press returns, before a frame has run.
    EXPECT_TRUE(popup->Loading());
    if (c.closeOnTheWay) {
        // The close button answers above the spinner.
        TapAt(popup->BtnClose->GetObject());
        Step(1);
        EXPECT_EQ(Tarvik::GetPanel<PanelPopLogin>(), nullptr);
        // One released answer shows that the press asked the kit once and that closing the popup
        // did not withdraw the request.
        EXPECT_EQ(kit->ReleaseHeld(), 1);
    }
    Settle();
    EXPECT_EQ(SyncDataManager::Instance().GetCurLoginedAccountType(), c.loggedIn ? Type::Google : Type::None);
    // The stored token must go with the login state: a failed upload comes after a good sign-in,
    // yet no token may remain.
    EXPECT_EQ(StatusUtil::GoogleIdToken().empty(), !c.loggedIn);
    auto* info = Tarvik::GetPanel<PanelPopLoginInfo>();
    if (c.loggedIn) {
        EXPECT_EQ(Toast(), "");
        EXPECT_EQ(Tarvik::GetPanel<PanelPopLogin>(), nullptr);
        // The login goes on without its popup, so the info popup must appear even when the player
        // closed the login popup early.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->TextTitle->GetText(), AccountPopupKit::Upper(Text("login_success")));
        EXPECT_TRUE(info->BtnOk->GetObject()->ActiveSelf());
    } else {
        EXPECT_EQ(Toast(), Text("login_fail"));
        EXPECT_EQ(info, nullptr);
        // A popup left open must be usable again, with the spinner off and the buttons back, so
        // that the player can retry.
        if (!c.closeOnTheWay) {
            auto* still = Tarvik::GetPanel<PanelPopLogin>();
            ASSERT_NE(still, nullptr);
            EXPECT_FALSE(still->Loading());
            EXPECT_TRUE(still->RTBtnHolder->ActiveSelf());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginRoads, ::testing::ValuesIn(Roads),
                         testsupport::NamedBy([](const RoadCase& c) { return std::string(c.name); }));

TEST_F(LoginRoad, TheMenuButtonOfALoggedInPlayerOpensTheInfoPopupWithItsLogout) {
    // Setting the account id is enough to count as logged in, so this test needs neither a kit
    // answer nor a bind.
    SyncDataManager::Instance().SetAccountUserId("sub-7", Type::Google);
    OpenLogin();
    EXPECT_EQ(Tarvik::GetPanel<PanelPopLogin>(), nullptr);
    auto* info = Tarvik::GetPanel<PanelPopLoginInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TextTitle->GetText(), AccountPopupKit::Upper(Text("login_logout")));
    EXPECT_TRUE(info->BtnLogout->GetObject()->ActiveSelf());
    EXPECT_FALSE(info->BtnOk->GetObject()->ActiveSelf());
    info->BtnLogout->onClick.Invoke();
    Step(1);
    EXPECT_EQ(SyncDataManager::Instance().GetCurLoginedAccountType(), Type::None);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopLoginInfo>(), nullptr);
}

TEST_F(LoginRoad, DeletingOfflineKeepsThePopupOpenOnlineClosesBoth) {
    kit->Script(platform::SignInProvider::Google, GoogleSignIn("sub-8"));
    kit->SetAnswer(Kit::Answer::Worker);
    OpenLogin()->BtnLogin_Google->onClick.Invoke();
    Settle();
    ASSERT_EQ(SyncDataManager::Instance().GetCurLoginedAccountType(), Type::Google);
    // The popup that reports the login is closed first, so that the next OpenLogin starts from the
    // bare game screen.
    Tarvik::GetPanel<PanelPopLoginInfo>()->BtnOk->onClick.Invoke();
    Step(1);
    // The comma runs OpenLogin for its effect and drops its null result; the panel wanted here is
    // the info popup.
    auto* info = (OpenLogin(), Tarvik::GetPanel<PanelPopLoginInfo>());
    ASSERT_NE(info, nullptr);
    info->TextDeleteAccount->onClick.Invoke();
    Frames(2);
    auto* confirm = Tarvik::GetPanel<PanelPopDeleteAccount>();
    ASSERT_NE(confirm, nullptr);

    // Offline: the backend is out of reach.
    NetworkUtil::DomainName() = "http://127.0.0.1:9/";
    confirm->BtnYes->onClick.Invoke();
    EXPECT_TRUE(confirm->Loading());
    Settle();
    EXPECT_EQ(Toast(), Text("login_fail"));
    // Comparing with the earlier pointer proves that the same popup stayed open, which the second
    // press below relies on.
    ASSERT_EQ(Tarvik::GetPanel<PanelPopDeleteAccount>(), confirm);
    EXPECT_FALSE(confirm->Loading());
    EXPECT_EQ(SyncDataManager::Instance().GetCurLoginedAccountType(), Type::Google);

    NetworkUtil::DomainName() = dev.Base();
    // A copy is taken before the delete, because the stored token changes with it.
    std::string deleted = StatusUtil::AccountToken();
    confirm->BtnYes->onClick.Invoke();
    Settle();
    Step(1);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopDeleteAccount>(), nullptr);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopLoginInfo>(), nullptr);
    EXPECT_EQ(SyncDataManager::Instance().GetCurLoginedAccountType(), Type::None);
    // The deleted session is dropped; a later call may already have registered a new one.
    EXPECT_NE(StatusUtil::AccountToken(), deleted);
}

}  // namespace
