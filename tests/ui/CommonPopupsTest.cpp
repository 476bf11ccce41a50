// The about popup's tap code, the general popup's layouts, the test panel's inputs and jumps, the update,
// notification and settings popups and the analytics viewer, over the real game.
#include "AppFixture.h"
#include "CaseNames.h"
#include "ads/AnalyticService.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/TestManager.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopAbout.h"
#include "ui/PanelPopAnalytic.h"
#include "ui/PanelPopCheat.h"
#include "ui/PanelPopCommon.h"
#include "ui/PanelPopNotification.h"
#include "ui/PanelPopSetting.h"
#include "ui/PanelPopUpdate.h"
#include "ui/SwitchBase.h"
#include "ui/framework/PanelBase.h"

namespace {

// Starts the whole game for each test, opens a popup through it and works the popup by object path
// or by its public methods. The results are read where the player or the game would find them: the
// visible parts, the toast, the saved status, the recorded links and whether the panel is still
// open. Tables drive the tap code, the general popup's layouts and the level jumps. Several
// settings are static and outlive a test, so the fixture and the tests put them back. A closing
// panel needs frames or time before it is gone, hence the steps between a tap and that check.
class Popups : public AppTest {
protected:
    Popups() {
        // Edits the settings JSON so that the test root is an address on this machine, and
        // requests built from it do not go out to the network.
        Start([](nlohmann::json& s) { s["GameConfig"]["URL_TEST_ROOT"] = "http://127.0.0.1:9/"; });
        // The mode is static, so it is cleared after Start and again in the destructor; a test
        // that turns it on cannot affect the next one.
        GameConfig::CheatMode = false;
    }
    ~Popups() override { GameConfig::CheatMode = false; }
    // Requires the recording link opener to be the current one, since the cast gives null for
    // another type. The list is returned by value, so it is a snapshot of the links opened so far.
    std::vector<std::string> Opened() {
        return std::dynamic_pointer_cast<platform::RecordingLinkOpener>(platform::LinkOpener::Current())
            ->Opened();
    }
    static std::string Text(const char* key) { return LanguageService::Instance().GetText(key); }
};

// In the strings A is a tap on the title, B on the icon and C on the app name. A and B are just
// collected; C is added too and then compares everything collected with the code. On a match the
// taps are kept, otherwise they are cleared.
struct TapCase {
    const char* name;
    std::string code;
    std::string taps;
    bool cheat;       // the test mode is on afterwards
    std::string key;  // the taps kept afterwards
};

class TapCode : public Popups, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCode, TheAppNameChecksTheTapsSoFar) {
    const auto& c = GetParam();
    // CheatCode is static, so the configured value is kept here and written back after the checks.
    std::string saved = GameConfig::CheatCode;
    GameConfig::CheatCode = c.code;
    auto* about = Open<PanelPopAbout>();
    ASSERT_TRUE(about);
    for (char t : c.taps) about->OnTap(t);
    EXPECT_EQ(GameConfig::CheatMode, c.cheat);
    EXPECT_EQ(about->Key(), c.key);
    // Compares two booleans, so the toast must appear when the mode goes on and must be absent in
    // the cases where it stays off.
    EXPECT_EQ(ToastText() == PanelPopAbout::CheatToast, c.cheat);
    GameConfig::CheatCode = saved;
}

// Traced for "ABBABAACC": the first C completes the code and turns the mode on, the second makes
// nine taps that no longer match, so the taps are cleared while the mode stays on. In
// "ABCABBABAAC" the first C clears "ABC" and the remaining eight taps match. With an empty code, C
// gives "C", which differs from it.
INSTANTIATE_TEST_SUITE_P(
    Table, TapCode,
    ::testing::Values(
        TapCase{"the code", "ABBABAAC", "ABBABAAC", true, "ABBABAAC"},
        TapCase{"an incomplete code is cleared", "ABBABAAC", "ABBC", false, ""},
        TapCase{"after an incomplete try the code still works", "ABBABAAC", "ABCABBABAAC", true, "ABBABAAC"},
        TapCase{"title and icon taps are kept", "ABBABAAC", "ABBA", false, "ABBA"},
        TapCase{"one more name tap after the code is cleared", "ABBABAAC", "ABBABAACC", true, ""},
        TapCase{"an empty code matches nothing", "", "C", false, ""}),
    testsupport::ByName());

TEST_F(Popups, TheAboutPopupsTargetsAreItsTitleIconAndName) {
    auto* about = Open<PanelPopAbout>();
    ASSERT_TRUE(about);
    Tap(about, "PanelBase/ImgBaseUI/RTTitleBg/BtnTitle");
    Tap(about, "PanelBase/ImgBaseUI/BtnIcon");
    EXPECT_EQ(about->Key(), "AB");
    Tap(about, "PanelBase/ImgBaseUI/BtnAppName");
    EXPECT_EQ(about->Key(), "");
    Tap(about, "PanelBase/ImgBaseUI/BtnUpgrade");
    // The list holds exactly one link, which also shows that the three earlier taps opened none.
    EXPECT_EQ(Opened(), std::vector<std::string>{GameConfig::URL_Store});
}

// One row describes the data and the popup expected from it. A button is expected when either its
// callback or its text key is given. The column sureTitle is read just for rows with a confirm
// button, so the others leave it empty.
struct LayoutCase {
    const char* name;
    std::function<void(PanelPopCommonData&)> fill;  // null: opened without data
    bool sure, cancel, title, text, close;
    engine::GridLayoutGroup::Constraint constraint;
    int count;
    float width;
    const char* sureTitle;
};

class CommonLayout : public Popups, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CommonLayout, ButtonsTitleAndTextFollowTheData) {
    const auto& c = GetParam();
    // Stays null when the row has no fill function, which covers opening the popup without data.
    std::shared_ptr<PanelPopCommonData> data;
    if (c.fill) {
        data = std::make_shared<PanelPopCommonData>();
        c.fill(*data);
    }
    auto* pop = Open<PanelPopCommon>(data);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->BtnSure->GetObject()->ActiveSelf(), c.sure);
    EXPECT_EQ(pop->BtnCancel->GetObject()->ActiveSelf(), c.cancel);
    EXPECT_EQ(pop->TextContent->GetObject()->ActiveSelf(), c.text);
    EXPECT_EQ(Active(pop, "PanelBase/ImgBaseUI/RTTitleBg/TextTitle"), c.title);
    // The title bar shrinks from 130 to 50 when there is no title instead of disappearing.
    EXPECT_FLOAT_EQ(pop->PopBase->RTTitleBg.Get()->Transform().sizeDelta.y, c.title ? 130 : 50);
    EXPECT_EQ(Active(pop, "PanelBase/ImgBaseUI/BtnClose"), c.close);
    EXPECT_FALSE(pop->ImgContent->GetObject()->ActiveSelf());
    EXPECT_EQ(pop->LayoutBtnGroup->constraint, c.constraint);
    EXPECT_EQ(pop->LayoutBtnGroup->constraintCount, c.count);
    EXPECT_FLOAT_EQ(pop->LayoutBtnGroup->cellSize.x, c.width);
    if (c.sure) {
        EXPECT_EQ(pop->BtnSure->TextTitle->GetText(), Text(c.sureTitle));
    }
}

using C = engine::GridLayoutGroup::Constraint;
// Without a BtnAxis the buttons stack, one row per button at width 637, and one row is kept even
// with no button. Horizontal switches to two columns of 408. A confirm button without its own key
// shows common_yes.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonLayout,
    ::testing::Values(
        LayoutCase{"no data", nullptr, false, false, false, false, true, C::FixedRowCount, 1, 637, ""},
        LayoutCase{"only a confirm callback", [](PanelPopCommonData& d) { d.SureCallBack = [] {}; }, true,
                   false, false, false, true, C::FixedRowCount, 1, 637, "common_yes"},
        LayoutCase{"only a cancel key",
                   [](PanelPopCommonData& d) { d.CancelLocalizationText = "common_cancel"; }, false, true,
                   false, false, true, C::FixedRowCount, 1, 637, ""},
        LayoutCase{"two buttons side by side",
                   [](PanelPopCommonData& d) {
                       // Mixes the two ways of asking for a button: confirm by its text key alone,
                       // cancel by its callback alone.
                       d.SureLocalizationText = "common_ok";
                       d.CancelCallBack = [] {};
                       d.BtnAxis = PanelPopCommonData::Axis::Horizontal;
                   },
                   true, true, false, false, true, C::FixedColumnCount, 2, 408, "common_ok"},
        LayoutCase{"two buttons stacked",
                   [](PanelPopCommonData& d) {
                       d.SureCallBack = [] {};
                       d.CancelCallBack = [] {};
                   },
                   true, true, false, false, true, C::FixedRowCount, 2, 637, "common_yes"},
        LayoutCase{"a title, a text and no close button",
                   [](PanelPopCommonData& d) {
                       d.TitleLocalizationText = "setting_title";
                       d.ContentLocalizationText = "privacy_content";
                       d.ShowBtnClose = false;
                   },
                   false, false, true, true, false, C::FixedRowCount, 1, 637, ""}),
    testsupport::ByName());

TEST_F(Popups, TheGeneralPopupRunsTheCallbackBeforeItsDelayedClose) {
    int sure = 0;
    auto data = std::make_shared<PanelPopCommonData>();
    data->SureCallBack = [&sure] { ++sure; };
    auto* pop = Open<PanelPopCommon>(data);
    ASSERT_TRUE(pop);
    Tap(pop, "PanelBase/ImgBaseUI/LayoutBtnGroup/BtnSure");
    EXPECT_EQ(sure, 1);
    // The callback has already run while the panel still exists, so a callback can rely on the
    // popup being there; the panel is gone 0.2 seconds later.
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopCommon>());
    Step(0.2);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopCommon>());
}

TEST_F(Popups, TheTestPanelKeepsItsNumbersUnlessTheInputIsAWholeNumber) {
    auto* cheat = Open<PanelPopCheat>();
    ASSERT_TRUE(cheat);
    EXPECT_EQ(cheat->IFCoin->GetText(), "500");
    EXPECT_EQ(cheat->IFLevel->GetText(), "1");
    struct Case {
        std::string text;
        // The first row stores 750 and the four bad inputs after it must leave that value: no
        // digits, trailing text, nothing at all, and 99999999999, which is above the 32-bit
        // maximum of 2147483647. A negative whole number is accepted, so -20 replaces it. The
        // order of the rows therefore matters.
        std::int32_t coin;
    } cases[] = {{"750", 750}, {"abc", 750}, {"12x", 750}, {"", 750}, {"99999999999", 750}, {"-20", -20}};
    for (const auto& c : cases) {
        cheat->IFCoin->SetText(c.text);
        EXPECT_EQ(cheat->AddCoin(), c.coin) << c.text;
    }
    cheat->IFGiftRate->SetText("35");
    Tap(cheat, "PanelBase/ImgBaseUI/Grid/BtnGiftRate");
    EXPECT_EQ(GameConfig::GiftBoxThemeRate, 35);
    // The rate is static and is set back to 20 for the tests that follow.
    GameConfig::GiftBoxThemeRate = 20;
}

// One jump: the level typed, whether it is a side level, the highest normal level index before and
// after, and whether the panel closes.
struct JumpCase {
    const char* name;
    std::string level;
    bool side;
    std::int64_t highestBefore;
    std::int64_t highestAfter;
    bool closes;
};

class CheatJump : public Popups, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(CheatJump, JumpsUnlockSideLevelsAndIgnoreLevelsBelowOne) {
    const auto& c = GetParam();
    // The same function writes with an argument and reads without one.
    StatusUtil::HighestNormalLevelIndex(c.highestBefore);
    auto* cheat = Open<PanelPopCheat>();
    ASSERT_TRUE(cheat);
    cheat->IFLevel->SetText(c.level);
    cheat->ToggleJumpToSide->SetIsOn(c.side);
    cheat->OnJumpToLevel();
    Frames(2);
    EXPECT_EQ(StatusUtil::HighestNormalLevelIndex(), c.highestAfter);
    // Reads the panel after two frames, the time a close needs to take effect; an ignored jump
    // must leave it open.
    EXPECT_EQ(Tarvik::GetPanel<PanelPopCheat>() == nullptr, c.closes);
}

// The index is raised but not lowered: side level 3 needs 34, so 0 becomes 34 while 40 stays 40.
// Levels 0 and -2 change nothing and keep the panel open.
INSTANTIATE_TEST_SUITE_P(Table, CheatJump,
                         ::testing::Values(JumpCase{"side level 3 unlocks up to 34", "3", true, 0, 34, true},
                                           JumpCase{"a higher index stays", "3", true, 40, 40, true},
                                           JumpCase{"level 0 does nothing", "0", false, 5, 5, false},
                                           JumpCase{"a negative level does nothing", "-2", true, 5, 5,
                                                    false}),
                         testsupport::ByName());

TEST_F(Popups, TheTestPanelSwitchesAdsAndOpensTheSettingsList) {
    auto* cheat = Open<PanelPopCheat>();
    ASSERT_TRUE(cheat);
    bool ads = TestManager::Instance()->ShowAd;
    Tap(cheat, "PanelBase/ImgBaseUI/Grid/BtnAdSwitch");
    EXPECT_EQ(TestManager::Instance()->ShowAd, !ads);
    // The label names the new state: if ads were on, the tap turns them off and it reads "AD:Off".
    EXPECT_EQ(cheat->TextAdSwitch->GetText(), std::string("AD:") + (ads ? "Off" : "On"));
    Tap(cheat, "PanelBase/ImgBaseUI/Grid/BtnSetting");
    auto* settings = Tarvik::GetPanel<PanelPopSetting>();
    ASSERT_TRUE(settings);
    // Sound is switched on first, so a single click must turn it off whatever the saved setting
    // was.
    StatusUtil::SoundOn(true);
    settings->CellSound->SwitchBase->Click();
    Step(0.3);
    EXPECT_FALSE(StatusUtil::SoundOn());
    Tap(settings, "PanelBase/ImgBaseUI/Rows/CellNotification/BtnArrow");
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopNotification>());
}

TEST_F(Popups, AForcedUpdateCannotBeClosedAndItsButtonOpensTheStore) {
    auto data = std::make_shared<PanelPopUpdateData>();
    // With false as the second value the popup hides its close button.
    data->FirebaseUpdateInfo = {"A new version", false, "2.0.0"};
    auto* update = Open<PanelPopUpdate>(data);
    ASSERT_TRUE(update);
    EXPECT_FALSE(Active(update, "PanelBase/ImgBaseUI/BtnClose"));
    EXPECT_EQ(TextOf(update, "PanelBase/ImgBaseUI/TextDes"), "A new version");
    Tap(update, "PanelBase/ImgBaseUI/BtnUpdate");
    EXPECT_EQ(Opened(), std::vector<std::string>{GameConfig::URL_Store});
    // Opening the store does not dismiss the popup, so the player still faces it on coming back.
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopUpdate>());
}

TEST_F(Popups, AfterTheGrantTheNotificationButtonClosesThePopupWithoutAFocusChange) {
    auto* pop = Open<PanelPopNotification>();
    ASSERT_TRUE(pop);
    Tap(pop, "PanelBase/ImgBaseUI/BtnNotification");
    EXPECT_EQ(pop->BtnNotification->TextTitle->GetText(), Text("common_ok"));
    EXPECT_FALSE(Active(pop, "PanelBase/ImgBaseUI/BtnClose"));
    // The first tap only relabels the button and hides the close button. The popup must still be
    // open here, because the second tap goes through the same pointer.
    ASSERT_TRUE(Tarvik::GetPanel<PanelPopNotification>());
    Tap(pop, "PanelBase/ImgBaseUI/BtnNotification");
    Frames(2);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopNotification>());
}

TEST_F(Popups, ABackToTheForegroundRebindsTheNotificationButton) {
    auto* pop = Open<PanelPopNotification>();
    ASSERT_TRUE(pop);
    Tap(pop, "PanelBase/ImgBaseUI/BtnNotification");
    // Pausing and resuming stands for leaving the app and returning. The button is bound again on
    // the way back and its next tap must still close the popup.
    World().NotifyPause(true);
    World().NotifyPause(false);
    Tap(pop, "PanelBase/ImgBaseUI/BtnNotification");
    Frames(2);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopNotification>());
}

TEST_F(Popups, WithNothingLoggedTheAnalyticsViewerShowsNoProgress) {
    // The log is cleared before the popup opens, so entries recorded while the game started do not
    // count as progress.
    AnalyticService::Instance().DeleteAnalyticItemDic();
    auto* viewer = Open<PanelPopAnalytic>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->TextProgress->GetText(), "0%");
    // The events still to be logged are listed even at 0%, while the logged list has no rows.
    EXPECT_FALSE(viewer->ScrollUnLog->Content()->Children().empty());
    EXPECT_TRUE(viewer->ScrollLogged->Content()->Children().empty());
}

}  // namespace
