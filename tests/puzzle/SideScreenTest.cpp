// Side levels on the game screen over the real start-up: the hearts, the out-of-steps popup with its
// continues and retry (acting on the first choice only), and the side-level intro.
#include <fstream>

#include "CaseNames.h"
#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/GameConfig.h"
#include "core/Settings.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/gfx/Texture.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "puzzle/GameManager.h"
#include "puzzle/PanelGame.h"
#include "puzzle/PanelPopNoStep.h"
#include "puzzle/PanelPopSideInfo.h"
#include "puzzle/SPHeart.h"
#include "ui/framework/Tarvik.h"

namespace {

// Starts the real first scene for each test and then replaces the running level by a side level
// built in memory. Sounds go to a recording backend, so tests count calls instead of listening.
class SideScreenTest : public GameTest {
protected:
    // The settings must be set first, because the scene is built from Settings::Current(). `audio`
    // is declared last in the class but is already constructed when this body runs.
    SideScreenTest() {
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
        engine::AudioService::Instance().SetBackend(audio);
    }
    PanelGame* Screen() { return Tarvik::GetPanel<PanelGame>(); }
    // The panel can exist before its data, and the data before the tiles, so each part is checked
    // before the next is used.
    bool Playing() {
        auto* p = Screen();
        return p && p->Data() && p->Data()->LevelData && !GameManager::Instance().TileList().empty();
    }
    // Side level `index` on the game screen, with a plain picture, once the first level has opened.
    PanelGame* OpenSide(std::int64_t index) {
        // The start-up opens a level of its own; waiting for it keeps that opening from replacing
        // the side level afterwards.
        EXPECT_TRUE(PumpUntil([this] { return Playing(); })) << "the first level never opened";
        StatusUtil::CurrentGameMode(1);
        StatusUtil::CurrentSpecialLevelIndex(index);
        // Two above the opened level, so level 3 sees 5 as the highest, is not the newest, and its
        // intro stays away.
        StatusUtil::HighestSpecialLevelIndex(index + 2);
        auto data = std::make_shared<PanelGameData>();
        data->DiffIndex = 1;
        data->LevelData = std::make_shared<LevelData>();
        data->LevelData->ID = 7000 + static_cast<int>(index);
        data->LevelData->Index = index;
        data->LevelData->LevelType = GEnum::LevelType::Side;
        // RGBA needs four bytes a pixel: 40 * 52 * 4 = 8320.
        data->Texture = std::make_shared<engine::Texture>(
            engine::Bitmap::FromRgba(40, 52, std::vector<std::uint8_t>(40 * 52 * 4, 180)));
        Tarvik::OpenPanel<PanelGame>(UILevel::Panel, data);
        Frames(3);
        return Screen();
    }
    // Counts from the last time `calls` was cleared. The slash before the name keeps a longer file
    // name with the same ending from matching.
    int Sounds(const std::string& name) {
        int n = 0;
        for (const auto& c : audio->calls) n += c.op == "effect" && c.path.ends_with("/" + name + ".wav");
        return n;
    }
    // One entry per heart in HeartList order; with two steps left of five it reads false, false,
    // true, true, true.
    std::vector<bool> Broken() {
        std::vector<bool> out;
        for (SPHeart* h : Screen()->HeartList()) out.push_back(h->Breaked);
        return out;
    }
    PanelPopNoStep* Popup() { return Tarvik::GetPanel<PanelPopNoStep>(); }
    // The out-of-steps popup with `coins`, its opening animation played through.
    PanelPopNoStep* OpenOutOfSteps(int coins) {
        // Set before the popup opens, since the coins held then decide which continue it offers.
        StatusUtil::Coin(coins);
        Screen()->ShowOutOfSteps();
        Step(3.5);
        return Popup();
    }
    // The popup opened as the board would, its close action counting the retries it reports.
    PanelPopNoStep* OpenCountingRetries(int& falses) {
        auto data = std::make_shared<PanelPopNoStepData>();
        // The counter is captured by reference and must outlive the popup. This callback only
        // counts, so whatever else happens after a retry is the popup's own doing.
        data->closeCallBack = [&falses](bool continued) { falses += !continued; };
        Tarvik::OpenPanel<PanelPopNoStep>(UILevel::PopUI, data);
        Step(3.5);
        return Popup();
    }
    // A missing child counts as not shown, and so does one whose parent is inactive.
    bool Shown(PanelPopNoStep* p, const char* child) {
        auto* o = p->GetObject()->Find(std::string("ImgBox/BtnHolder/") + child);
        return o && o->ActiveInHierarchy();
    }
    // The path is built once, before the first tap can change the popup. Repeated taps are sent
    // with no frame between them, and frames then run until the event system has handled them all.
    // A failing ASSERT here leaves only this helper, not the calling test.
    void TapChild(PanelPopNoStep* p, const char* child, int times = 1) {
        const std::string path = p->GetObject()->Path() + "/ImgBox/BtnHolder/" + child;
        for (int i = 0; i < times; ++i) ASSERT_TRUE(engine::EventSystem::Current()->Tap(path));
        while (engine::EventSystem::Current()->Busy()) Frames(1);
        Frames(2);
    }

    std::shared_ptr<engine::RecordingAudioBackend> audio = std::make_shared<engine::RecordingAudioBackend>();
};

TEST_F(SideScreenTest, ASideLevelStartsWithItsFiveHeartsWholeAndANormalLevelShowsNone) {
    auto* screen = OpenSide(3);
    ASSERT_TRUE(screen);
    EXPECT_EQ(StatusUtil::MaxHeart(), 5);
    EXPECT_EQ(GameManager::Instance().HeartLeft(), 5);
    EXPECT_TRUE(screen->GetObject()->Find("RTHeartsHolder")->ActiveInHierarchy());
    for (SPHeart* h : screen->HeartList()) {
        EXPECT_TRUE(h->GetObject()->ActiveSelf());
        EXPECT_FALSE(h->Breaked);
    }
    // A level of three would hide and count the other two as broken.
    screen->InitHearts(3);
    EXPECT_EQ(Broken(), (std::vector<bool>{false, false, false, true, true}));
    EXPECT_FALSE(screen->HeartList()[4]->GetObject()->ActiveSelf());
}

// One run of step counts and the state expected right after the last of them.
struct HeartCase {
    const char* name;
    bool paused;
    std::vector<int> lefts;  // HeartLeft written in turn; the sounds are counted for the last
    int sounds;
    std::vector<bool> broken;
    int animated;  // the heart whose clip starts on the last write; -1 for none
};

// In the first row the write of 2 breaks heart 2 (counting from 0), while hearts 3 and 4 broke at
// 4 and 3. All three sound, 5 - 2 = 3, but only heart 2 starts its clip. In the last row the write
// of 1 breaks hearts 1 to 4 together, and 0 then adds heart 0.
const HeartCase HeartCases[] = {
    {"breaking the third of five", false, {4, 3, 2}, 3, {false, false, true, true, true}, 2},
    {"no break while paused", true, {4, 3, 2}, 0, {false, false, false, false, false}, -1},
    {"the last heart", false, {1, 0}, 5, {true, true, true, true, true}, 0},
};

class Hearts : public SideScreenTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(Hearts, AHeartAboveTheCountBreaksOnceAndEveryOneAboveItSounds) {
    const HeartCase& c = GetParam();
    auto* screen = OpenSide(3);
    ASSERT_TRUE(screen);
    if (c.paused)
        screen->PauseGame();
    else
        screen->ContinueGame();
    // Every write but the last, each followed by frames, so that the clips started here have moved
    // past time 0 and can be told from the one started last.
    for (std::size_t i = 0; i + 1 < c.lefts.size(); ++i) {
        GameManager::Instance().HeartLeft(c.lefts[i]);
        Frames(3);
    }
    // Drops the sounds of the earlier writes, leaving only those of the last.
    audio->calls.clear();
    // No frame runs between this write and the checks, so a clip started by it still stands
    // exactly at 0.
    GameManager::Instance().HeartLeft(c.lefts.back());
    EXPECT_EQ(Sounds("effect_heart_break"), c.sounds);
    EXPECT_EQ(Broken(), c.broken);
    const auto& hearts = screen->HeartList();
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        auto* clip = hearts[i]->HeartSP();
        // With -1 no heart matches, and in the paused case none is broken either, so no clip is
        // examined.
        if (static_cast<int>(i) == c.animated)
            EXPECT_EQ(clip->TrackTime(0), 0) << "heart " << i << " did not start breaking now";
        else if (c.broken[i]) {
            EXPECT_GT(clip->TrackTime(0), 0) << "heart " << i << " broke again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, Hearts, ::testing::ValuesIn(HeartCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

class OutOfStepsOffer : public SideScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutOfStepsOffer, OnlyOneContinueIsOfferedByTheCoinsHeld) {
    const int coins = GetParam();
    ASSERT_TRUE(OpenSide(3));
    auto* popup = OpenOutOfSteps(coins);
    ASSERT_TRUE(popup);
    const bool coinOffered = coins >= GameConfig::SideContinueCost;
    EXPECT_EQ(Shown(popup, "BtnContinueCoin"), coinOffered);
    EXPECT_EQ(Shown(popup, "BtnContinue"), !coinOffered);
    EXPECT_TRUE(Shown(popup, "BtnReTry"));
    EXPECT_EQ(Events("stage_end_lose").size(), 1u);
}

// The two sides of the price: 499 coins leave only the plain continue, 500 are just enough for the
// coin one.
INSTANTIATE_TEST_SUITE_P(Coins, OutOfStepsOffer, ::testing::Values(499, 500),
                         [](const auto& info) { return "Coins" + std::to_string(info.param); });

TEST_F(SideScreenTest, AVideoWithoutRewardKeepsThePopupAndOneWithRewardGivesFullStepsOnce) {
    auto* screen = OpenSide(3);
    ASSERT_TRUE(screen);
    screen->ContinueGame();
    GameManager::Instance().HeartLeft(0);
    auto* popup = OpenOutOfSteps(100);
    ASSERT_TRUE(popup);
    // The argument tells whether the video earned its reward. Without one, nothing is granted and
    // the popup stays open for another choice.
    popup->OnBtnContinueClick(false);
    Frames(2);
    EXPECT_EQ(Popup(), popup);
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(StatusUtil::StepAddTimes(), 0);
    popup->OnBtnContinueClick(true);
    // Called again with no frame between, while the popup is still there; the first choice must
    // already have locked out a second.
    popup->OnBtnContinueClick(true);
    EXPECT_EQ(GameManager::Instance().HeartLeft(), 5);
    EXPECT_EQ(StatusUtil::StepAddTimes(), 1);
    EXPECT_EQ(Events("step_add_use").size(), 1u);
    EXPECT_EQ(Broken(), std::vector<bool>(5, false)) << "a continue restores every heart";
    // Gives the closing animation time to end before the popup is looked for.
    Step(1);
    EXPECT_FALSE(Popup());
}

TEST_F(SideScreenTest, TheCoinContinueTakesFiveHundredOnceRestoresTheHeartsAndADoubleTapActsOnce) {
    auto* screen = OpenSide(3);
    ASSERT_TRUE(screen);
    screen->ContinueGame();
    GameManager::Instance().HeartLeft(0);
    // Lets the hearts' breaking play, so that their parts have moved and the later check of
    // rotation and alpha tests a real restoration.
    Step(1);
    auto* popup = OpenOutOfSteps(1200);
    ASSERT_TRUE(popup);
    // The first tap leaves 1200 - 500 = 700 coins; if the second also paid, 200 would remain.
    TapChild(popup, "BtnContinueCoin", 2);
    EXPECT_EQ(StatusUtil::Coin(), 700);
    EXPECT_EQ(StatusUtil::StepAddTimes(), 1);
    EXPECT_EQ(GameManager::Instance().HeartLeft(), 5);
    EXPECT_EQ(Broken(), std::vector<bool>(5, false));
    // The parts of a heart stand where they did before it broke.
    for (SPHeart* h : screen->HeartList())
        for (const char* part : {"Left", "Right"}) {
            auto* o = h->GetObject()->Find(part);
            EXPECT_FLOAT_EQ(o->Transform().localRotationZ, 0);
            EXPECT_FLOAT_EQ(o->GetComponent<engine::Graphic>()->GetAlpha(), 1);
        }
    Step(1);
    EXPECT_FALSE(Popup());
}

TEST_F(SideScreenTest, CoinsSpentWhileThePopupIsOpenContinueNothingUnpaid) {
    ASSERT_TRUE(OpenSide(3));
    GameManager::Instance().HeartLeft(0);
    auto* popup = OpenOutOfSteps(500);
    ASSERT_TRUE(popup);
    // The coin button was offered at 500 and stays tappable, so the price has to be checked again
    // at the tap.
    StatusUtil::Coin(100);
    TapChild(popup, "BtnContinueCoin");
    EXPECT_EQ(StatusUtil::Coin(), 100);
    EXPECT_EQ(StatusUtil::StepAddTimes(), 0);
    EXPECT_EQ(GameManager::Instance().HeartLeft(), 0);
    EXPECT_EQ(Popup(), popup);
    // A refused payment must not count as the choice, or the other buttons would be dead while the
    // popup is still open.
    EXPECT_FALSE(popup->Decided());
}

TEST_F(SideScreenTest, ARetryCountsOnceEmptiesTheGameInProgressAndOpensTheLevelAnew) {
    ASSERT_TRUE(PumpUntil([this] { return Playing(); }));
    // Any non-empty text will do: the test only needs to see that the retry empties the file.
    std::ofstream(GameConfig::GamingDataSavePath) << "{\"Status\":1}";
    int falses = 0;
    auto* popup = OpenCountingRetries(falses);
    ASSERT_TRUE(popup);
    TapChild(popup, "BtnReTry", 2);
    EXPECT_EQ(StatusUtil::StepAddRetryTimes(), 1);
    EXPECT_EQ(Events("retry_add_use").size(), 1u);
    EXPECT_EQ(falses, 1);
    // Waits for both, because the old popup may still be closing while the level is being opened
    // again.
    ASSERT_TRUE(PumpUntil([this] { return !Popup() && Playing(); }));
    std::ifstream in(GameConfig::GamingDataSavePath);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "");
    EXPECT_EQ(Screen()->Data()->LevelData->Index, 0);
}

TEST_F(SideScreenTest, ARetryOfALevelMissingFromTheCatalogueReportsFalseAndKeepsThePopup) {
    // OpenSide makes up this level in memory, so the screen can show it although a retry cannot
    // find it in the catalogue.
    ASSERT_TRUE(OpenSide(7));
    int falses = 0;
    auto* popup = OpenCountingRetries(falses);
    ASSERT_TRUE(popup);
    TapChild(popup, "BtnReTry");
    EXPECT_EQ(falses, 1);
    // As long as a successful choice needs to close the popup, so one that was closing would be
    // gone by now.
    Step(1);
    EXPECT_EQ(Popup(), popup);
    EXPECT_FALSE(popup->IsClosing());
}

TEST_F(SideScreenTest, TheNewestSideLevelOpensItsIntroOnceAndItsStartClosesIt) {
    ASSERT_TRUE(PumpUntil([this] { return Playing(); }));
    StatusUtil::NewSide(true);
    auto* screen = OpenSide(4);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopSideInfo>()) << "not the newest side level";
    // Now level 4 is itself the highest. Opening the same data again changes nothing else, so the
    // intro can only come from this.
    StatusUtil::HighestSpecialLevelIndex(4);
    Tarvik::OpenPanel<PanelGame>(UILevel::Panel, screen->Data());
    Frames(2);
    auto* intro = Tarvik::GetPanel<PanelPopSideInfo>();
    ASSERT_TRUE(intro);
    // Opening the intro uses up the flag, which keeps it from appearing a second time.
    EXPECT_FALSE(StatusUtil::NewSide());
    EXPECT_EQ(Sounds("effect_speciallevel_start"), 1);
    auto* light = intro->GetObject()->Find("ImgBox/imgCenter");
    Step(1);
    // The light turns by about -10 degrees a second; the tolerance of 1 covers the few frames that
    // ran before the step.
    EXPECT_NEAR(light->Transform().localRotationZ, -10, 1);
    ASSERT_TRUE(engine::EventSystem::Current()->Tap(intro->GetObject()->Path() + "/ImgBox/BtnStart"));
    Step(1);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopSideInfo>());
}

}  // namespace
