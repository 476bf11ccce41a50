// The game screen and the level flow over the real start-up (shipped data, a fresh data folder, no backend):
// the first level, the clock and its autosave, the end of a level, the last-level state and the aids.
#include <chrono>
#include <thread>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/Settings.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/PanelPopConnect.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelGame.h"
#include "ui/framework/Tarvik.h"

class GameScreenTest : public GameTest {
protected:
    // Settings come first because the scene is built from the current ones. No frame runs here, so
    // each test waits for the level itself.
    GameScreenTest() {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
    }
    PanelGame* Screen() { return Tarvik::GetPanel<PanelGame>(); }
    // An open panel is not enough: the last-level screen is a PanelGame too, but without tiles.
    // The tests of the pointers stand first so that the wait can start before the panel exists.
    bool Playing() {
        auto* p = Screen();
        return p && p->Data() && p->Data()->LevelData && !GameManager::Instance().TileList().empty();
    }
    // After a timeout the result may be null, so callers check it before use. EXPECT is used
    // because ASSERT cannot return from a function with a result.
    PanelGame* OpenFirstLevel() {
        EXPECT_TRUE(PumpUntil([this] { return Playing(); })) << "the first level never opened";
        return Screen();
    }
    std::string Caption() {
        auto* o = Screen()->GetObject()->Find("ImgHeaderBg/TextLevel");
        return o->GetComponent<engine::Text>()->GetText();
    }
    // Level 2, past the first level's tutorial, which hides the tool bar.
    PanelGame* OpenSecondLevel() {
        if (!OpenFirstLevel()) return nullptr;
        GameManager::Instance().Skip();
        // Index counts from 0, so level 2 is 1. The index is needed besides Playing, which can
        // still hold for the finished first level.
        EXPECT_TRUE(PumpUntil([this] { return Playing() && Screen()->Data()->LevelData->Index == 1; }));
        Step(0.5);
        return Screen();
    }
    // A path that finds nothing counts as inactive, and so does an object under an inactive
    // parent.
    bool Active(const char* path) {
        auto* o = Screen()->GetObject()->Find(path);
        return o && o->ActiveInHierarchy();
    }
    // Taps the centre of the object's world bounds through the event system, as a player would,
    // rather than calling the button. Unlike Active, it needs the object to exist.
    void TapObject(const char* path) {
        auto c = Screen()->GetObject()->Find(path)->Transform().WorldBounds();
        engine::EventSystem::Current()->Tap({c.x + c.width / 2, c.y + c.height / 2});
        while (engine::EventSystem::Current()->Busy()) Frames(1);
        Frames(1);
    }
    void PressTile(int i) {
        auto c = GameManager::Instance().TileList().at(static_cast<std::size_t>(i))->ColliderWorldCenter();
        engine::EventSystem::Current()->Tap({c.x, c.y});
        Frames(2);
    }
    // A missing file reads as an empty string, so a search in it finds nothing; the tests rely on
    // this after removing the file.
    std::string GamingData() {
        std::ifstream in(GameConfig::GamingDataSavePath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(GameScreenTest, ANewPlayerStartsOnLevelOneAsAGuideLevelWithTheClockStill) {
    auto* screen = OpenFirstLevel();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Caption(), "Level 1");
    EXPECT_TRUE(screen->GuideLevel());
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::Game));
    EXPECT_EQ(StatusUtil::StartGameCount(), 1);
    EXPECT_EQ(GameManager::Instance().GuideState, GEnum::GuideState::Base);
    EXPECT_FALSE(Tarvik::GetPanel("PanelPreload"));
    // Three seconds without a press: the clock must still be at 0.
    Step(3);
    EXPECT_TRUE(screen->GamePause());
    EXPECT_EQ(screen->GameTimer(), 0);
    EXPECT_EQ(Events("stage_start").size(), 1u);
}

TEST_F(GameScreenTest, TheClockRunsFromTheFirstPressSavesEveryTwentySecondsAndStopsForTheMenu) {
    auto* screen = OpenSecondLevel();
    ASSERT_TRUE(screen);
    // The first level's completion record goes: the second level's saves are watched.
    std::filesystem::remove(GameConfig::GamingDataSavePath);
    PressTile(0);
    EXPECT_FALSE(screen->GamePause());
    // The clock's second ticks from the panel's first open, not from the press.
    Step(18.9);
    // The first tick can follow the press by less than a second, so 18.9 seconds hold at most 19
    // ticks, one short of the save.
    EXPECT_EQ(GamingData().find("\"Status\""), std::string::npos) << GamingData();
    Step(2);
    // By now 20.9 seconds have passed, which hold at least 20 ticks wherever the first one fell.
    EXPECT_GE(screen->GameTimer(), 20);
    EXPECT_NE(GamingData().find("TilePositionDic"), std::string::npos);

    // Removed again, so that what is found next can come just from the menu's save and not from
    // the timed one.
    std::filesystem::remove(GameConfig::GamingDataSavePath);
    TapObject("RTBtnBg/BtnMenu");
    EXPECT_TRUE(screen->GamePause());
    EXPECT_NE(GamingData().find("TilePositionDic"), std::string::npos) << "the menu saves the game";
    double stopped = screen->GameTimer();
    Step(5);
    // Exact equality is right here: a paused clock adds nothing to the value.
    EXPECT_EQ(screen->GameTimer(), stopped);
}

TEST_F(GameScreenTest, MilestoneEventsAtTheirLevelNumbers) {
    auto* screen = OpenFirstLevel();
    ASSERT_TRUE(screen);
    struct Case {
        std::int64_t n;  // HighestNormalLevelIndex + 1
        bool logged;
    } cases[] = {{1, true},    {15, true},  {16, false}, {20, true},   {25, false}, {100, true},
                 {110, false}, {120, true}, {140, true}, {150, false}, {200, true}};
    for (const auto& c : cases) {
        // Events of the round before would spoil the counts.
        analytics->Clear();
        StatusUtil::HighestNormalLevelIndex(c.n - 1);
        // Called directly on the same screen, without playing. The number comes from the stored
        // highest index: 14 stored gives stage_end_15.
        screen->GameCompleta();
        EXPECT_EQ(Events("stage_end_" + std::to_string(c.n)).size(), c.logged ? 1u : 0u) << c.n;
        // The plain event is sent for each number, milestone or not.
        EXPECT_EQ(Events("stage_end").size(), 1u) << c.n;
    }
}

TEST_F(GameScreenTest, ACompletedLevelGoesOnToTheNextThroughTheLevelFlow) {
    auto* screen = OpenFirstLevel();
    ASSERT_TRUE(screen);
    GameManager::Instance().Skip();
    // The index moves on before the next level opens; stopping here catches the time in which
    // input is off.
    ASSERT_TRUE(PumpUntil([] { return StatusUtil::CurrentNormalLevelIndex() == 1; }));
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "input waits while the finished picture shows";
    ASSERT_TRUE(PumpUntil([this] { return Playing() && Screen()->Data()->LevelData->Index == 1; }));
    EXPECT_EQ(Caption(), "Level 2");
    EXPECT_TRUE(Tarvik::GetPointEnable());
    EXPECT_EQ(StatusUtil::FinishGameCount(), 1);
}

TEST_F(GameScreenTest, NextPanelByTheDefaultPanel) {
    ASSERT_TRUE(OpenFirstLevel());
    int calls = 0;
    StatusUtil::DefaultPanel(static_cast<int>(GEnum::DefaultPanel::LastLevel));
    // The callback must run once for each screen opened, so the count goes to 1 here and to 2 for
    // the menu.
    LevelManager::Instance().NextPanel(0, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Active("RTRefresh"));
    EXPECT_FALSE(Active("RTBtnBg/BtnHint"));
    EXPECT_FALSE(Active("RTBtnBg/BtnPreview"));
    EXPECT_EQ(Caption(), "Level 1");

    StatusUtil::DefaultPanel(static_cast<int>(GEnum::DefaultPanel::Menu));
    LevelManager::Instance().NextPanel(0, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Screen()) << "the game screen closes before the level list";

    // No screen belongs to 7, so the callback is not called and the count stays at 2.
    StatusUtil::DefaultPanel(7);
    LevelManager::Instance().NextPanel(0, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST_F(GameScreenTest, AHintWithoutHintsBuysOneWithCoinsAndUsesItAtOnce) {
    ASSERT_TRUE(OpenSecondLevel());
    StatusUtil::Hint(0);
    StatusUtil::Coin(150);
    // The counts were set directly in the status, so the screen is told through the item event.
    engine::EventBus::Global().Send(GEvent_Item_Info_Update{});
    TapObject("RTBtnBg/BtnHint");
    Step(0.6);
    // A hint costs 100 coins: 150 leaves 50. The bought hint is spent in the same tap, so the hint
    // count ends at 0 again.
    EXPECT_EQ(StatusUtil::Coin(), 50);
    EXPECT_EQ(StatusUtil::Hint(), 0);
    EXPECT_GE(GameManager::Instance().FinishTileCount(), 1);
    EXPECT_EQ(Events("hint_get_coins_cli").size(), 1u);
    EXPECT_EQ(Events("hint_use").size(), 1u);

    // No coins, no hint, no video: a toast and nothing else.
    StatusUtil::Coin(50);
    engine::EventBus::Global().Send(GEvent_Item_Info_Update{});
    // Cleared so that the hint_use of the first half is not counted. The 50 coins left are below
    // the price of 100.
    logs.Clear();
    analytics->Clear();
    TapObject("RTBtnBg/BtnHint");
    EXPECT_EQ(StatusUtil::Coin(), 50);
    EXPECT_TRUE(Events("hint_use").empty());
    EXPECT_TRUE(logs.Any("[Toast]"));
}

// Indexes count from 0, so the raised Normal rows 9, 19 and 24 are levels 10, 20 and 25. Side
// index 3 has an entry of its own in SideModeDic, while 20 and 23 take entries 0 and 3 of the
// loop.
TEST_F(GameScreenTest, DifficultyByListAndIndex) {
    struct Case {
        std::int64_t index;
        GEnum::LevelType type;
        int diff;
    } cases[] = {
        {0, GEnum::LevelType::Normal, 0},
        {4, GEnum::LevelType::Normal, 0},
        {9, GEnum::LevelType::Normal, 1},
        {10, GEnum::LevelType::Normal, 0},
        {19, GEnum::LevelType::Normal, 1},
        {21, GEnum::LevelType::Normal, 2},
        {24, GEnum::LevelType::Normal, 1},
        {25, GEnum::LevelType::Normal, 0},
        {20, GEnum::LevelType::Side, GameConfig::SideModeLoop[0].diffIndex},
        {23, GEnum::LevelType::Side, GameConfig::SideModeLoop[3].diffIndex},
        {3, GEnum::LevelType::Side, GameConfig::SideModeDic.at(3).diffIndex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelManager::Instance().JudgeDifIndex(c.index, c.type), c.diff)
            << c.index << " type " << static_cast<int>(c.type);
}

TEST_F(GameScreenTest, ALevelWhosePictureCannotBeHadLeavesTheLastLevelScreenNotAnEmptyOne) {
    ASSERT_TRUE(OpenFirstLevel());
    auto level = std::make_shared<LevelData>();
    level->ID = 9020;
    level->Index = 20;
    level->ImageUrl = "http://127.0.0.1:9/none.jpg";  // nothing listens there
    level->ImageMD5 = "AAAAAAAAAAAAAAAAAAAAAA==";
    int calls = 0;
    // Closed first, so that the screen found later is a new one and not the first level's.
    Tarvik::ClosePanel<PanelGame>();
    Frames(2);
    LevelManager::Instance().StartGame(level, false, [&] { ++calls; });
    // The picture is not shipped with the app: the connection popup waits for it. It opens before the
    // request leaves, so it is checked before any frame can deliver the refused connection.
    auto* popup = Tarvik::GetPanel<PanelPopConnect>();
    ASSERT_NE(popup, nullptr);
    // The loading line is spelled out, not left blank.
    auto* line = popup->GetObject()->Find("ImgBox/TextLoading");
    ASSERT_NE(line, nullptr);
    // Compared with the language service, so the check holds in whatever language is set; the next
    // one catches a text that is empty in both places.
    EXPECT_EQ(line->GetComponent<engine::Text>()->GetText(),
              LanguageService::Instance().GetText("net_loading_content"));
    EXPECT_FALSE(line->GetComponent<engine::Text>()->GetText().empty());
    ASSERT_TRUE(PumpUntil([this] { return Screen() != nullptr; }));
    Frames(2);
    EXPECT_TRUE(Active("RTRefresh"));
    EXPECT_EQ(StatusUtil::DefaultPanel(), static_cast<int>(GEnum::DefaultPanel::LastLevel));
    // The popup turned the failure into the last-level screen; the start's callback belongs to the retry.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopConnect>(), nullptr);
    // The current level is known, so the screen says the picture failed, not that every level is done.
    EXPECT_EQ(
        Screen()->GetObject()->Find("RTRefresh/TextRefreshContent")->GetComponent<engine::Text>()->GetText(),
        LanguageService::Instance().GetText("net_failed_content"));
    EXPECT_TRUE(logs.Any("texture == null index:20"));
}

// The first tap spends the preview and opens the window, the second closes it, the third opens it
// again with the count still at 0.
TEST_F(GameScreenTest, APreviewIsSpentOnceAndThenFreeForTheLevel) {
    ASSERT_TRUE(OpenSecondLevel());
    StatusUtil::Preview(1);
    engine::EventBus::Global().Send(GEvent_Item_Info_Update{});
    Step(0.5);
    TapObject("RTBtnBg/BtnPreview");
    EXPECT_EQ(StatusUtil::Preview(), 0);
    ASSERT_TRUE(Active("RTGameBg/ImgPreview"));
    // The window sits inside the screen.
    auto bounds = Screen()->GetObject()->Find("RTGameBg/ImgPreview")->Transform().WorldBounds();
    EXPECT_GE(bounds.x, 0);
    EXPECT_LE(bounds.x + bounds.width, 1080);
    EXPECT_LE(bounds.y + bounds.height, 1920);
    EXPECT_FALSE(Active("RTBtnBg/BtnPreview/ImgPreviewPoint")) << "a free preview shows no badge";

    Step(0.6);
    TapObject("RTBtnBg/BtnPreview");
    EXPECT_FALSE(Active("RTGameBg/ImgPreview"));
    Step(0.6);
    TapObject("RTBtnBg/BtnPreview");
    EXPECT_TRUE(Active("RTGameBg/ImgPreview"));
    EXPECT_EQ(StatusUtil::Preview(), 0);
    // The unlock is stored by the level's ID, so it covers this level and not the next.
    EXPECT_EQ(StatusUtil::UnlockPreviewLevelID(), Screen()->Data()->LevelData->ID);
}
