// The start screen: the first-launch notification check, the side-level switch and the hand-over to the
// level.
#include <chrono>
#include <thread>

#include "GameFixture.h"
#include "RemoteValues.h"
#include "ads/FirebaseService.h"
#include "app/FirstScene.h"
#include "core/Settings.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

// Builds the real first scene and runs frames until the game screen holds level data, then checks
// the events sent and the play mode. Start writes the notification permission into the settings
// before building the scene, and NewRun repeats that in a fresh world with the stored status kept.
// Status that the start should find must be set before Start.
class PanelPreloadTest : public GameTest {
protected:
    void Start(bool notificationsAllowed = true) {
        auto settings = Settings::LoadDefault();
        settings["Platform"]["NotificationPermission"] = notificationsAllowed;
        Settings::Set(settings);
        app::BuildFirstScene(Settings::Current());
    }
    void NewRun(bool notificationsAllowed = true) {
        engine::World::Reset();
        Restart();
        logs.Clear();
        Start(notificationsAllowed);
    }
    // Returns false when the time runs out: 10 seconds allow 600 frames. Each check guards the
    // next, since the screen can exist before its data, and the data before its level.
    bool PumpUntilGame(double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            auto* screen = Tarvik::GetPanel<PanelGame>();
            if (screen && screen->Data() && screen->Data()->LevelData) return true;
            Frames(1);
            // Game frames alone pass almost no real time, so this short sleep gives background
            // work a chance to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(PanelPreloadTest, TheFirstLaunchReportsAllowedNotificationsAndLaterLaunchesDoNot) {
    Start(true);
    ASSERT_TRUE(PumpUntilGame());
    EXPECT_EQ(Events("Notification_granted").size(), 1u);
    EXPECT_EQ(StatusUtil::MinSideLevelStartLevel(), 0);
    // The start screen must be gone once the game is up.
    EXPECT_FALSE(Tarvik::GetPanel("PanelPreload"));

    NewRun(true);
    ASSERT_TRUE(PumpUntilGame());
    EXPECT_TRUE(Events("Notification_granted").empty());
    EXPECT_TRUE(Events("Notification_rejected").empty());
}

TEST_F(PanelPreloadTest, WithoutPermissionTheStartGoesOnAndTheAnswerIsReportedTenSecondsLater) {
    Start(false);
    ASSERT_TRUE(PumpUntilGame());
    // Reaching the game must neither wait for the answer nor report it early.
    EXPECT_TRUE(Events("Notification_rejected").empty());
    Step(10);
    EXPECT_EQ(Events("Notification_rejected").size(), 1u);
    EXPECT_TRUE(Events("Notification_granted").empty());
}

TEST_F(PanelPreloadTest, SideLevelsSwitchedOffPutASidePlayerBackIntoNormalPlay) {
    StatusUtil::CurrentGameMode(1);
    Start();
    // The switch arrives after the scene is built but before any frame is pumped, so the start
    // screen still acts on it.
    UseRemoteValues({{"show_side_level", "10000000"}});
    ASSERT_TRUE(PumpUntilGame());
    EXPECT_EQ(StatusUtil::CurrentGameMode(), 0);
    EXPECT_EQ(Tarvik::GetPanel<PanelGame>()->Data()->LevelData->LevelType, GEnum::LevelType::Normal);
}
