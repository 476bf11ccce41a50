// The menu and its popups through the game binary, the agent and the local backend: a feedback typed, with a
// picked picture, reaches the backend with one upload address; the about popup's tap code opens the test
// panel's mode and the settings list; key A, a slide over three stars, the form and the thanks. Screenshots
// of each screen go to build/screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AgentBoard.h"
#include "DevServerProcess.h"
#include "E2eSteps.h"
#include "GameProcess.h"
#include "PatternPicture.h"
#include "TempFolder.h"

using nlohmann::json;

namespace {

using e2e::Middle;
using e2e::Wait;
using e2e::WaitForObject;

// The English text of a key, as the shipped text file has it.
std::string English(const std::string& key) {
    // The table is read from the source tree, not from the game's data folder, so the expected
    // text follows the table when it is reworded.
    std::ifstream in(std::string(QUILBEX_SOURCE_DIR) + "/tools/texttables/texts/en.txt");
    // The tab belongs to the searched prefix, so a key that merely begins another key does not
    // match. rfind at position 0 tests the start of the line alone, and the first matching line
    // wins.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "\t", 0) == 0) return line.substr(key.size() + 1);
    // An absent file or key yields the key itself, so a failed comparison prints which key was
    // sought.
    return key;
}

// Each test gets a fresh fixture, hence its own data folder and its own backend. The game is a
// local of the test body, so it is gone before the folder and the backend it uses are destroyed.
class MenuEndToEnd : public ::testing::Test {
protected:
    // Both files must be on disk before a GameProcess starts on this folder. The streams are
    // temporaries, so each is flushed and closed at the end of its statement.
    MenuEndToEnd() {
        picture = data.Path() + "/picked.png";
        // Binary mode keeps the PNG bytes from newline translation.
        std::ofstream(picture, std::ios::binary) << PatternPng(120, 160);
        // Past the tutorial levels, whose tool bar is hidden; the first level is played again.
        std::ofstream(data.Path() + "/quilbex.save") << json{
            {"format", "quilbex-save"},
            {"version", 1},
            {"values",
             {{"HighestNormalLevelIndex", {"i64", 5}}}}}.dump();
    }
    // Paths are appended without a leading slash, so Base() has to end in one. The two keys come
    // from DevServerProcess, which gives the game and the backend the same values.
    std::vector<std::string> Env() const {
        return {"QUILBEX__GameConfig__URL_TEST_ROOT=" + dev.Base(),
                "QUILBEX__GameConfig__TA_SERVER=" + dev.Base(),
                "QUILBEX__GameConfig__FEEDBACK_URL=" + dev.Base() + "api/v2/feedbackinsert",
                std::string("QUILBEX__GameConfig__MD5_Key=") + DevServerProcess::Md5Key,
                "QUILBEX__FeedbackNetWorkTool__URL=" + dev.Base(),
                std::string("QUILBEX__FeedbackNetWorkTool__API_KEY=") + DevServerProcess::FileKey,
                "QUILBEX__Platform__PickedPicture=" + picture,
                "QUILBEX__RemoteConfig__Url=" + dev.Base() + "remote-config",
                "QUILBEX__AnalyticConfig__ReportUrl=" + dev.Base(),
                "QUILBEX__AdPlugin__InitSeconds=0.2",
                "QUILBEX__AdPlugin__Gdpr=false"};
    }
    // Waited for, tapped at its centre, and the screen given time to answer.
    void Tap(GameProcess& game, const std::string& end, e2e::Here where = {}) {
        // The qualified name is needed, as a bare Tap would find this member. `where` is handed on
        // because a default argument is evaluated at the call that omits it, which should be the
        // test's own line.
        e2e::Tap(game, end, {.shows = 10, .then = 0.3}, where);
    }
    // The text command names no target, so the field has to be tapped first to receive the text.
    void Type(GameProcess& game, const std::string& end, const std::string& text, e2e::Here where = {}) {
        Tap(game, end, where);
        e2e::Ok(game, {{"cmd", "text"}, {"text", text}}, where);
    }
    // A screen that has settled.
    void Shot(GameProcess& game, const std::string& name, e2e::Here where = {}) {
        // This pause comes on top of the one Tap leaves behind.
        Wait(game, 0.4, where);
        e2e::Shot(game, name, where);
    }
    // The tree is fetched anew at each call, so a loop can poll this; an empty string counts there
    // as no toast yet.
    std::string Toast(GameProcess& game) { return AgentText(e2e::Tree(game), "ImgToastBg/TextContent"); }
    // ASSERT_TRUE returns from this helper alone and requires it to return void.
    void Connect(GameProcess& game) {
        std::string error;
        ASSERT_TRUE(game.Connect(error)) << error;
        // The menu button is the sign that the game screen is up; the longer limit covers the
        // start of the game.
        WaitForObject(game, "RTBtnBg/BtnMenu", 20);
        Wait(game, 1);
    }

    TempFolder data{"quilbex-e2e-menu"};
    DevServerProcess dev;
    std::string picture;
};

TEST_F(MenuEndToEnd, AFeedbackWithAPickedPictureReachesTheBackend) {
    GameProcess game(data.Path(), {}, Env());
    Connect(game);
    Tap(game, "RTBtnBg/BtnMenu");
    WaitForObject(game, "PanelMenu/PanelBase/ImgBaseUI/BtnContinue");
    Shot(game, "PanelMenu.png");
    Tap(game, "PanelMenu/PanelBase/ImgBaseUI/Rows/BtnFeedback");
    const std::string form = "PanelPopFeedback/PanelBase/ImgBaseUI/";
    Type(game, form + "InputContent", "The tiles swap nicely; a hint costs a lot.");
    Type(game, form + "InputEmail", "player@example.org");
    // No picture is chosen here: the path to picked.png was handed over through Env().
    Tap(game, form + "FeedbackImgLayout/cellfeedbackimg/BtnAddImg");
    // Submitting waits for the preview, so the form holds the picture by then.
    WaitForObject(game, form + "FeedbackImgLayout/cellfeedbackimg/ImgPreview");
    Shot(game, "PanelPopFeedback.png");
    Tap(game, form + "BtnSubmit");
    json reports;
    // A null json counts as empty, so the loop is entered. It stops at the first report, or after
    // 80 steps of 0.25, which is 20 in all.
    for (int i = 0; i < 80 && reports.empty(); ++i) {
        Wait(game, 0.25);
        reports = dev.Reports("feedback");
    }
    // An assertion rather than an expectation, because the lines below index the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["content"][0]["answer"][0], "The tiles swap nicely; a hint costs a lot.");
    EXPECT_EQ(reports[0]["email"], "player@example.org");
    std::string url = reports[0]["url"];
    EXPECT_NE(url.find("/uploads/"), std::string::npos) << url;
    EXPECT_EQ(url.find(';'), std::string::npos) << "one address: " << url;
    std::string toast;
    // The backend can hold the report before the game has shown its answer, so the toast is polled
    // too, for up to 20 steps of 0.1.
    for (int i = 0; i < 20 && toast.empty(); ++i) {
        Wait(game, 0.1);
        toast = Toast(game);
    }
    EXPECT_EQ(toast, English("toast_feedback_success"));
    EXPECT_TRUE(Find(game.Send({{"cmd", "tree"}}), "PanelPopFeedback").is_null()) << "the form closed";
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(MenuEndToEnd, TheTapCodeTheTestPanelAndTheSettings) {
    GameProcess game(data.Path(), {}, Env());
    Connect(game);
    Tap(game, "RTBtnBg/BtnMenu");
    Tap(game, "PanelMenu/PanelBase/ImgBaseUI/Rows/BtnAbout");
    const std::string about = "PanelPopAbout/PanelBase/ImgBaseUI/";
    WaitForObject(game, about + "BtnUpgrade");
    Shot(game, "PanelPopAbout.png");
    // A taps the title, B the icon and any other letter the app name, so the code becomes title,
    // icon, icon, title, icon, title, title, app name. The order matters.
    for (char c : std::string("ABBABAAC"))
        Tap(game, about + (c == 'A' ? "RTTitleBg/BtnTitle" : c == 'B' ? "BtnIcon" : "BtnAppName"));
    // Read once without polling, since the last Tap has already let 0.3 pass.
    EXPECT_EQ(Toast(game), "测试用作弊器已开启");
    Tap(game, about + "BtnClose");
    Tap(game, "PanelMenu/PanelBase/ImgBaseUI/BtnContinue");
    Tap(game, "RTChect/BtnCheatPop");
    // The test panel stays open beneath the popups started from it, so each one is closed before
    // the next button of this grid is tapped.
    const std::string cheat = "PanelPopCheat/PanelBase/ImgBaseUI/Grid/";
    WaitForObject(game, cheat + "BtnSetting");
    Shot(game, "PanelPopCheat.png");
    Tap(game, cheat + "BtnAnalytic");
    WaitForObject(game, "PanelPopAnalytic/PanelBase/ImgBaseUI/TextProgress");
    Shot(game, "PanelPopAnalytic.png");
    Tap(game, "PanelPopAnalytic/PanelBase/ImgBaseUI/BtnClose");
    Tap(game, cheat + "BtnPrivacy");
    WaitForObject(game, "PanelPopPrivacy/PanelBase/ImgBaseUI/BtnSure");
    Shot(game, "PanelPopPrivacy.png");
    Tap(game, "PanelPopPrivacy/PanelBase/ImgBaseUI/BtnSure");
    Tap(game, cheat + "BtnCommonPopup");
    WaitForObject(game, "PanelPopCommon/PanelBase/ImgBaseUI/LayoutBtnGroup/BtnSure");
    Shot(game, "PanelPopCommon.png");
    Tap(game, "PanelPopCommon/PanelBase/ImgBaseUI/LayoutBtnGroup/BtnSure");
    Wait(game, 0.3);
    Tap(game, cheat + "BtnSetting");
    WaitForObject(game, "PanelPopSetting/PanelBase/ImgBaseUI/Rows/CellSound/SwitchBase");
    Shot(game, "PanelPopSetting.png");
    Tap(game, "PanelPopSetting/PanelBase/ImgBaseUI/Rows/CellNotification/BtnArrow");
    WaitForObject(game, "PanelPopNotification/PanelBase/ImgBaseUI/BtnNotification");
    Shot(game, "PanelPopNotification.png");
    Tap(game, "PanelPopNotification/PanelBase/ImgBaseUI/BtnNotification");
    // The second tap waits for the same button, so the popup has to outlive the first tap; it is
    // expected gone after this one.
    Tap(game, "PanelPopNotification/PanelBase/ImgBaseUI/BtnNotification");
    EXPECT_TRUE(Find(game.Send({{"cmd", "tree"}}), "PanelPopNotification").is_null());
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(MenuEndToEnd, KeyAThreeStarsTheFormAndTheThanks) {
    GameProcess game(data.Path(), {}, Env());
    Connect(game);
    game.Send({{"cmd", "key"}, {"key", "A"}});
    const std::string rate = "PanelPopRate/PanelBase/ImgBaseUI/";
    auto first = WaitForObject(game, rate + "LayoutStarGroup/BtnStar0");
    auto third = WaitForObject(game, rate + "LayoutStarGroup/BtnStar2");
    // Middle needs real objects, so a missing star ends the test here.
    ASSERT_FALSE(first.is_null());
    ASSERT_FALSE(third.is_null());
    Shot(game, "PanelPopRate.png");
    auto from = Middle(first), to = Middle(third);
    // The slide runs from the centre of the first star to that of the third, crossing the second
    // on its way, which gives three stars.
    auto reply = game.Send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"seconds", 0.4}});
    ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
    Wait(game, 1.5);
    Type(game, rate + "FeedbackContent/InputContent", "A daily puzzle would be nice");
    Shot(game, "PanelPopRate_form.png");
    EXPECT_FALSE(Find(game.Send({{"cmd", "tree"}}), rate + "BtnRate").is_null()) << "the form is shown";
    // The button just checked for is also the one that sends the form.
    Tap(game, rate + "BtnRate");
    WaitForObject(game, "PanelPopThanks/PanelBase/ImgBaseUI/BtnOK");
    Shot(game, "PanelPopThanks.png");
    Tap(game, "PanelPopThanks/PanelBase/ImgBaseUI/BtnOK");
    json reports;
    for (int i = 0; i < 40 && reports.empty(); ++i) {
        Wait(game, 0.25);
        reports = dev.Reports("feedback");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["content"][0]["answer"][0], "A daily puzzle would be nice");
    // other_infor is JSON held as a string inside the report, so it is parsed a second time.
    EXPECT_EQ(json::parse(reports[0]["other_infor"].get<std::string>())["feedback_type"], 0);
    EXPECT_EQ(game.Quit(), 0);
}

TEST_F(MenuEndToEnd, ADueUpdateShowsItsPopupAtTheStart) {
    // Set before the game is started, so the document is in place for its first fetch. The popup's
    // value is itself JSON dumped to a string, and 9.0.0 lies above the 1.0.0 the game runs as by
    // default.
    dev.SetRemoteConfig({{"update_popup", json{{"upgdate_to_version", "9.0.0"},
                                               {"forced_updating", 0},
                                               {"update_text", "A new version with more pictures"}}
                                              .dump()}});
    GameProcess game(data.Path(), {}, Env());
    std::string error;
    // The fixture's Connect is bypassed, as it waits for the menu button while this start is
    // expected to show the popup first.
    ASSERT_TRUE(game.Connect(error)) << error;
    auto text = WaitForObject(game, "PanelPopUpdate/PanelBase/ImgBaseUI/TextDes", 20);
    // value() throws on a null json, so the object is asserted before its text is read.
    ASSERT_FALSE(text.is_null());
    EXPECT_EQ(text.value("text", ""), "A new version with more pictures");
    Shot(game, "PanelPopUpdate.png");
    Tap(game, "PanelPopUpdate/PanelBase/ImgBaseUI/BtnClose");
    // Once the popup is closed, the start is expected to go on to the game screen.
    WaitForObject(game, "RTBtnBg/BtnMenu", 20);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
