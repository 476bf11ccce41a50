// The menu over the game screen: opened by the menu button, its two switches and their off marks, and the
// way back to the game, plain or restarting the current level after a merge asked for it.
#include "AppFixture.h"
#include "CaseNames.h"
#include "core/GEnum.h"
#include "core/GEvent.h"
#include "engine/event/EventBus.h"
#include "online/PanelPopFeedback.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelLevel.h"
#include "ui/PanelMenu.h"
#include "ui/PanelPopAbout.h"

namespace {

// Drives the menu panel through a running app, from the tap that opens it to what remains after it
// closes. Begin() has to run first in each test: it starts the app, stores the two switch values,
// opens the menu and leaves the panel in the menu field for the taps that follow. Results are read
// back from StatusUtil, the open panels and the log, since a press changes stored state as well as
// what the menu shows.
class Menu : public AppTest {
protected:
    void Begin(bool soundOn = true, bool vibrateOn = true) {
        // The test server root points at the local machine, so a level missing from the app's own
        // data has no real server to come from.
        Start([](nlohmann::json& s) { s["GameConfig"]["URL_TEST_ROOT"] = "http://127.0.0.1:9/"; });
        // Both switches are stored before the menu button is tapped, so the menu opens on the
        // values under test and its marks can be checked before any press.
        StatusUtil::SoundOn(soundOn);
        StatusUtil::VibrateOn(vibrateOn);
        TapAt(Centre(Tarvik::GetPanel<PanelGame>()->GetObject()->Find("RTBtnBg/BtnMenu")));
        // Stays null if the tap opened nothing, which is why the tests assert on menu before using
        // it.
        menu = Tarvik::GetPanel<PanelMenu>();
    }
    bool OffMark(const char* button) { return Active(menu, std::string(Row) + button + "/ImgOff"); }
    static constexpr const char* Row = "PanelBase/ImgBaseUI/Rows/";
    PanelMenu* menu = nullptr;
};

struct SwitchCase {
    const char* name;
    const char* button;
    bool on;               // the stored value before the press
    bool vibratesOnPress;  // a 50 ms vibration follows the press
};

class MenuSwitch : public Menu, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitch, TheOffMarkFollowsTheSwitch) {
    const auto& c = GetParam();
    // Compared as std::string because two const char* would compare addresses, not text.
    bool sound = std::string(c.button) == "BtnSound";
    // Only the switch under test takes the case's value and the other stays on. The sound rows
    // therefore run with vibration enabled, and their expected lack of a vibration is not down to
    // it being off.
    Begin(sound ? c.on : true, sound ? true : c.on);
    ASSERT_TRUE(menu) << "the menu button opens the menu";
    // The mark is the inverse of the stored value. For "vibration off turned on" it shows first,
    // then the press stores true and the mark goes.
    EXPECT_EQ(OffMark(c.button), !c.on);
    Tap(menu, std::string(Row) + c.button);
    EXPECT_EQ(sound ? StatusUtil::SoundOn() : StatusUtil::VibrateOn(), !c.on);
    EXPECT_EQ(OffMark(c.button), c.on);
    // Only turning vibration on is expected to vibrate; turning it off, or pressing the sound
    // switch either way, leaves no such line in the log.
    EXPECT_EQ(logs.Has("vibrate 50 ms"), c.vibratesOnPress);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuSwitch,
                         ::testing::Values(SwitchCase{"sound off turned on", "BtnSound", false, false},
                                           SwitchCase{"sound on turned off", "BtnSound", true, false},
                                           SwitchCase{"vibration off turned on", "BtnVibrate", false, true},
                                           SwitchCase{"vibration on turned off", "BtnVibrate", true, false}),
                         testsupport::ByName());

TEST_F(Menu, ContinueWithoutAMergeOnlyClosesTheMenu) {
    Begin();
    ASSERT_TRUE(menu);
    auto* game = Tarvik::GetPanel<PanelGame>();
    // The raw pointers are kept so the checks below compare identity: an equal but newly built
    // level would still fail.
    auto* level = game->Data()->LevelData.get();
    Tap(menu, "PanelBase/ImgBaseUI/BtnContinue");
    Frames(2);
    EXPECT_FALSE(Tarvik::GetPanel<PanelMenu>());
    EXPECT_EQ(Tarvik::GetPanel<PanelGame>(), game);
    EXPECT_EQ(game->Data()->LevelData.get(), level);
}

TEST_F(Menu, AfterAMergeTheMissingLevelThatCannotBeFetchedLeadsToTheLastLevelScreen) {
    Begin();
    ASSERT_TRUE(menu);
    engine::EventBus::Global().Send(GEvent_Merge_Data_Complete{true});
    EXPECT_TRUE(menu->CloseToStartNewLevel());
    // Set only after the game screen is already up, so the index matters to the restart and not to
    // the level the app began with.
    StatusUtil::CurrentNormalLevelIndex(5000);
    Tap(menu, "PanelBase/ImgBaseUI/BtnContinue");
    // Leaving after a merge may take a varying number of frames, so the test pumps until the menu
    // is gone instead of counting them.
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelMenu>(); }));
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::LastLevel));
    EXPECT_EQ(StatusUtil::CurrentGameMode(), 0);
    EXPECT_TRUE(Tarvik::GetPanel<PanelGame>());
}

TEST_F(Menu, AfterAMergeAKnownLevelRestarts) {
    Begin();
    ASSERT_TRUE(menu);
    engine::EventBus::Global().Send(GEvent_Merge_Data_Complete{true});
    Tap(menu, "PanelBase/ImgBaseUI/BtnContinue");
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelMenu>(); }));
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::Game));
    // The game panel is looked up again after the menu has gone, so the check holds whether the
    // restart reused the panel or made another.
    EXPECT_EQ(Tarvik::GetPanel<PanelGame>()->Data()->LevelData->Index, StatusUtil::CurrentNormalLevelIndex());
}

TEST_F(Menu, TheLevelListFeedbackAndAboutOpenTheirScreens) {
    Begin();
    ASSERT_TRUE(menu);
    Tap(menu, std::string(Row) + "BtnLevel");
    EXPECT_TRUE(Tarvik::GetPanel<PanelLevel>());
    Tarvik::ClosePanel<PanelLevel>();
    // Gives the closed screen time to go before the next tap, which must land on a menu row. The
    // same menu pointer serves all three taps, so the menu has to stay open underneath.
    Step(0.5);
    Tap(menu, std::string(Row) + "BtnFeedback");
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopFeedback>());
    Tarvik::ClosePanel<PanelPopFeedback>();
    Step(0.5);
    Tap(menu, std::string(Row) + "BtnAbout");
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopAbout>());
}

}  // namespace
