// The real game screen once a level has ended: the screen that replaces it, a focus loss and its buttons
// leave the old board alone, and the test build's Skip blocks input until the level-complete popup offers
// next.
#include <chrono>
#include <filesystem>
#include <thread>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/GameConfig.h"
#include "core/Settings.h"
#include "engine/input/EventSystem.h"
#include "progression/PanelPopComplete.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

namespace {

struct After {
    const char* name;
    // A path below the game screen's object. Null picks the focus branch of the test.
    const char* button;  // tapped on the last-level screen; none: a focus loss and back
};

class LevelEndTest : public GameTest {
protected:
    LevelEndTest() {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
    }
    // Hides the fixture's own PumpUntil: at most 600 frames, with a real millisecond between them
    // so that work on other threads can finish. The condition is evaluated once more for the
    // result, so it must bear being called again.
    bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    PanelGame* Screen() { return Tarvik::GetPanel<PanelGame>(); }
    // The index, counted from 0, tells the next level from the finished one while the screens
    // change.
    bool Playing(std::int64_t index) {
        auto* p = Screen();
        return p && p->Data() && p->Data()->LevelData && p->Data()->LevelData->Index == index &&
               !GameManager::Instance().TileList().empty();
    }
};

class LastLevelScreenTest : public LevelEndTest, public ::testing::WithParamInterface<After> {};

}  // namespace

TEST_P(LastLevelScreenTest, TheScreenThatFollowsSavesNothingOfTheClosedBoard) {
    ASSERT_TRUE(PumpUntil([this] { return Playing(0); }));
    StatusUtil::DefaultPanel(static_cast<int>(GEnum::DefaultPanel::LastLevel));
    // The test moves on from a level still in play, so a board with unsaved progress is what gets
    // closed. The null callback is accepted.
    LevelManager::Instance().NextPanel(0, nullptr);
    Frames(2);
    ASSERT_TRUE(Screen());
    ASSERT_TRUE(Screen()->GetObject()->Find("RTRefresh")->ActiveInHierarchy());
    EXPECT_TRUE(GameManager::Instance().TileList().empty());
    // Removed after the change of screens, so a file found at the end was written by the tap or
    // the focus change.
    std::filesystem::remove(GameConfig::GamingDataSavePath);

    if (const char* button = GetParam().button) {
        auto c = Screen()->GetObject()->Find(button)->Transform().WorldBounds();
        engine::EventSystem::Current()->Tap({c.x + c.width / 2, c.y + c.height / 2});
        while (engine::EventSystem::Current()->Busy()) Frames(1);
    } else {
        World().NotifyFocus(false);
        // A frame between the two calls gives the loss of focus time to act before focus returns.
        Frames(1);
        World().NotifyFocus(true);
    }
    Frames(2);
    EXPECT_FALSE(std::filesystem::exists(GameConfig::GamingDataSavePath));
}

INSTANTIATE_TEST_SUITE_P(Ways, LastLevelScreenTest,
                         ::testing::Values(After{"FocusToggle", nullptr}, After{"Menu", "RTBtnBg/BtnMenu"},
                                           After{"Theme", "RTBtnBg/BtnTheme"},
                                           After{"LevelList", "RTRefresh/BtnRefreshMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, SkipBlocksInputUntilTheNextLevelPlays) {
    ASSERT_TRUE(PumpUntil([this] { return Playing(0); }));
    // Checked beforehand, so that the blocked input below is the work of Skip.
    ASSERT_TRUE(Tarvik::GetPointEnable());
    GameManager::Instance().Skip();
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "input reaches the board while its tiles fly home";
    PanelPopComplete* popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        // Fetched anew on each frame, because the popup opens some time after Skip. It may be
        // there before input returns, so both are required.
        popup = Tarvik::GetPanel<PanelPopComplete>();
        return popup && Tarvik::GetPointEnable();
    }));
    EXPECT_TRUE(popup->GetObject()->Find("GCBtnBg/BtnNext")->ActiveSelf()) << "input comes back with next";
    // Called directly in place of a tap; the wait then needs index 1, which is level 2.
    popup->OnNext();
    ASSERT_TRUE(PumpUntil([this] { return Playing(1); }));
    EXPECT_TRUE(Tarvik::GetPointEnable());
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), 1);
}
