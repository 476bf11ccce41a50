// Two data folders, one local backend, the desktop sign-in kit with a fetch playing the browser, one
// identity: A solves levels 1 and 2 and logs in with Google; B, fresh, logs in, gets A's progress and after a
// restart opens level 3. The account popups are shot on the way (login, both info states, delete).
#include <gtest/gtest.h>

#include "AgentBoard.h"
#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

constexpr const char* Caption = "PanelGame/ImgHeaderBg/TextLevel";

class AccountsEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        auto env = dev.SignInEnv("alice");
        env.push_back("QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base());
        env.push_back("QUILBEX__GameConfig__TA_SERVER=" + dev.Base());
        env.push_back("QUILBEX__AdPlugin__Gdpr=false");
        env.push_back("QUILBEX__AdPlugin__Enabled=false");
        return env;
    }
    // Game time until an object whose path ends in `end` is active, each look after the game has gone idle
    // (the sign-in waits on the backend); its path, or empty.
    std::string WaitFor(GameProcess& game, const std::string& end, double seconds = 20,
                        e2e::Here where = {}) {
        return AgentFind(e2e::WaitFor(game, end, seconds, where, [](GameProcess& g) { return IdleTree(g); }),
                         end);
    }
    bool Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        std::string path = WaitFor(game, end, 20, where);
        if (path.empty()) return false;
        bool ok = e2e::Ok(game, {{"cmd", "tap"}, {"path", path}}, where).value("ok", false);
        IdleTree(game);
        return ok;
    }
    // Once the screen has settled.
    void Shot(GameProcess& game, const std::string& name, e2e::Here where = {}) {
        e2e::Wait(game, 0.6, where);
        e2e::Shot(game, name, where);
    }
    // Drags tiles home until the caption leaves `caption`.
    void Solve(GameProcess& game, const std::string& caption) {
        json tree = PlayableTree(game);
        ASSERT_EQ(AgentText(tree, Caption), caption);
        for (int drags = 0; drags < 400 && AgentText(tree, Caption) == caption; ++drags) {
            auto drag = PlacingDrag(AgentTiles(tree), 0.3);
            if (!drag) {
                game.Send({{"cmd", "wait"}, {"seconds", 0.5}});
            } else {
                ASSERT_TRUE(game.Send(*drag).value("ok", false));
            }
            tree = PlayableTree(game);
        }
        ASSERT_NE(AgentText(tree, Caption), caption) << caption << " never ended";
    }
    // The game screen's menu, then its cloud row.
    bool OpenAccount(GameProcess& game) { return Tap(game, "RTBtnBg/BtnMenu") && Tap(game, "Rows/BtnCloud"); }
    // The login popup from the menu, then Google, then the info popup's OK.
    void LogInWithGoogle(GameProcess& game, const std::string& shotOfPopup, const std::string& shotOfInfo) {
        ASSERT_TRUE(OpenAccount(game));
        ASSERT_FALSE(WaitFor(game, "PanelPopLogin/ImgBox/RTBtnHolder/BtnLogin_Google").empty());
        if (!shotOfPopup.empty()) Shot(game, shotOfPopup);
        ASSERT_TRUE(Tap(game, "RTBtnHolder/BtnLogin_Google"));
        ASSERT_FALSE(WaitFor(game, "PanelPopLoginInfo/ImgBox/BtnOk", 30).empty());
        if (!shotOfInfo.empty()) Shot(game, shotOfInfo);
        ASSERT_TRUE(Tap(game, "PanelPopLoginInfo/ImgBox/BtnOk"));
    }

    DevServerProcess dev;
};

TEST_F(AccountsEndToEnd, ProgressMadeOnOneDeviceReachesAFreshOneThroughOneIdentity) {
    TempFolder a("quilbex-accounts-a"), b("quilbex-accounts-b");
    std::string error;
    {
        GameProcess game(a.Path(), {}, Env());
        ASSERT_TRUE(game.Connect(error)) << error;
        Solve(game, "Level 1");
        Solve(game, "Level 2");
        LogInWithGoogle(game, "accounts_login_popup.png", "accounts_login_success.png");
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        GameProcess game(b.Path(), {}, Env());
        ASSERT_TRUE(game.Connect(error)) << error;
        // Level 1's tutorial hides the tool bar: B plays it first, staying behind A.
        Solve(game, "Level 1");
        LogInWithGoogle(game, "", "");
        // The logged-in state and the delete confirmation, left again with cancel.
        ASSERT_TRUE(OpenAccount(game));
        ASSERT_FALSE(WaitFor(game, "PanelPopLoginInfo/ImgBox/BtnLogout").empty());
        Shot(game, "accounts_login_info.png");
        ASSERT_TRUE(Tap(game, "PanelPopLoginInfo/ImgBox/TextDeleteAccount"));
        ASSERT_FALSE(WaitFor(game, "PanelPopDeleteAccount/ImgBox/BtnYes").empty());
        Shot(game, "accounts_delete_account.png");
        ASSERT_TRUE(Tap(game, "PanelPopDeleteAccount/ImgBox/BtnCancel"));
        ASSERT_TRUE(Tap(game, "PanelPopLoginInfo/ImgBox/PanelPopBase/BtnClose"));
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        GameProcess game(b.Path(), {}, Env());
        ASSERT_TRUE(game.Connect(error)) << error;
        EXPECT_EQ(AgentText(PlayableTree(game), Caption), "Level 3");
        // The silent sign-in of the start renewed the kept sign-in: still logged in.
        ASSERT_TRUE(OpenAccount(game));
        EXPECT_FALSE(WaitFor(game, "PanelPopLoginInfo/ImgBox/BtnLogout").empty());
        EXPECT_EQ(game.Quit(), 0);
    }
    // One identity, one record: both devices' sessions read and wrote the same progress.
    int binds = 0;
    for (const auto& e : dev.Log()) binds += e["path"] == "/api/user/bindGoogle" ? 1 : 0;
    EXPECT_EQ(binds, 2);
}

}  // namespace
