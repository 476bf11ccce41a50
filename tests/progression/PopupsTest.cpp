// The daily calendar, the first-win box and the download popup over the real start-up, opened as their
// openers open them: what each shows, and what each choice does.
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "app/FirstScene.h"
#include "core/LanguageService.h"
#include "core/Settings.h"
#include "core/TemplateService.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Format.h"
#include "engine/gfx/Texture.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "online/PanelPopConnect.h"
#include "online/UserInfoManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/FirstCompleteManager.h"
#include "progression/ItemTool.h"
#include "progression/PanelPopDailyReward.h"
#include "progression/PanelPopDownload.h"
#include "progression/PanelPopFirstComplete.h"
#include "progression/PanelPopRewardData.h"
#include "puzzle/PanelGame.h"
#include "ui/BtnCommon.h"
#include "ui/framework/Tarvik.h"

namespace {

class PopupsTest : public GameTest {
protected:
    PopupsTest() {
        // The first number is a whole count of 86400-second days, so the clock stands at 10:00 UTC
        // and _now - 86400 falls on the day before. It must be fixed before start-up, which stores
        // the time and counts the login day.
        FixClock(1772409600 + 10 * 3600);
        auto settings = Settings::LoadDefault();
        // Redirected before the scene is built, so saved pictures land in the test's folder and
        // not in the user's own gallery.
        settings["Platform"]["PicturesFolder"] = Pictures();
        Settings::Set(settings);
        app::BuildFirstScene(Settings::Current());
        EXPECT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelGame>() != nullptr; }));
        RecordGrants();
    }
    static bool Open(const char* name) { return Tarvik::GetPanel(name) != nullptr; }
    // The reward popup's stand-in: a plain popup that records what it was to show; closing it completes the
    // grant.
    void RecordGrants() {
        // The opener holds this fixture's pointer, so the destructor has to clear it.
        ItemTool::SetRewardPopupOpener([this](std::shared_ptr<PanelPopRewardData> data) -> UIPanel* {
            granted.push_back(data->RewardItem);
            return Tarvik::OpenPanel<PanelPopConnect>(UILevel::PopUI);
        });
    }
    // Closing ends the grant, and the step gives whatever waits for it time to follow, such as the
    // calendar closing.
    void CloseRewardPopup() {
        Tarvik::ClosePanel<PanelPopConnect>();
        Step(0.5);
    }
    ~PopupsTest() override { ItemTool::SetRewardPopupOpener(nullptr); }
    std::vector<std::shared_ptr<RewardItem>> granted;
    // The desktop helper's gallery.
    std::string Pictures() const { return folder / "Pictures"; }
};

// The argument is the number of days claimed so far and the text shows the day being claimed, one
// higher: 0 gives 1 and 1 gives 2. A negative count is treated like 0 and gets the welcome text.
TEST_F(PopupsTest, TheDescriptionUsesTheWelcomeTextOnTheFirstDayThenTheStreakText) {
    EXPECT_EQ(PanelPopDailyReward::DesText(0),
              engine::Format(LanguageService::Instance().GetText("daily_reward_des_b"),
                             "<size= 65><b><color=yellow>1</color></b></size>"));
    EXPECT_EQ(PanelPopDailyReward::DesKey(0), "daily_reward_des_b");
    EXPECT_EQ(PanelPopDailyReward::DesKey(-1), "daily_reward_des_b");
    EXPECT_EQ(PanelPopDailyReward::DesKey(1), "daily_reward_des");
    EXPECT_NE(PanelPopDailyReward::DesText(0).find("<color=yellow>1</color>"), std::string::npos);
    EXPECT_NE(PanelPopDailyReward::DesText(1).find("<color=yellow>2</color>"), std::string::npos);
}

TEST_F(PopupsTest, TheCalendarMarksTodayAndTheClaimedDaysAndTheClaimGrantsAndCloses) {
    // Two days claimed, the last yesterday.
    StatusUtil::DailyRewardDataStr(DailyRewardSaveData{static_cast<std::uint32_t>(_now - 86400), 2}.ToJson());
    StatusUtil::HighestNormalLevelIndex(9);
    auto& daily = DailyRewardManager::Instance();
    // Init comes after the save is written, so the answers below are worked out from these two
    // claimed days.
    daily.Init();
    ASSERT_TRUE(daily.CanReward());
    auto data = std::make_shared<PanelPopDailyRewardData>();
    data->ListDailyRewardData = daily.GetDailyRewadData();
    std::int32_t row = -1;
    // Fills row with the zero-based place in the calendar: days 0 and 1 are claimed, so today is
    // 2, the third cell.
    data->CurRewardItem = daily.GetReward(row);
    ASSERT_EQ(row, 2);
    auto* popup = Tarvik::OpenPanel<PanelPopDailyReward>(UILevel::PopUI, data);
    ASSERT_TRUE(popup);
    // Claimed after the popup has opened. The description is built from the stored streak, so
    // claiming first would raise it from 2 to 3 and the text would show day 4 instead of 3.
    daily.Reward();

    ASSERT_EQ(popup->Cells().size(), 8u);
    EXPECT_EQ(popup->TodayCell(), popup->Cells()[2]);
    // Three states by index: 0 and 1 are claimed, ticked and faded to 0.8; 2 is today, with the
    // light and the background's first child on; 3 to 7 are still to come, with none of these and
    // full alpha.
    for (int i = 0; i < 8; ++i) {
        auto* cell = popup->Cells()[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell->ImgRewared->GetObject()->ActiveSelf(), i < 2) << i;
        EXPECT_EQ(cell->ImgRotateLight->GetObject()->ActiveSelf(), i == 2) << i;
        EXPECT_EQ(cell->ImgBg->GetObject()->Children().front()->ActiveSelf(), i == 2) << i;
        EXPECT_FLOAT_EQ(cell->FadeHolder->GetAlpha(), i < 2 ? 0.8f : 1.0f) << i;
        EXPECT_TRUE(cell->ImgItem->GetSprite()) << i;
    }
    EXPECT_EQ(popup->Cells()[2]->TextItemCount->GetText(), "+100");
    EXPECT_EQ(popup->Cells()[0]->TextDay->GetText(),
              LanguageService::Instance().GetText("daily_reward_item_day_1"));
    EXPECT_NE(popup->TextDes->GetText().find("<color=yellow>3</color>"), std::string::npos)
        << "the streak stored before today's claim: day 3";
    EXPECT_EQ(Events("daily_login_show").size(), 1u);

    popup->BtnClaim->Btn->onClick.Invoke();
    // A second press before any time passes stands for a double tap; it must not grant the day
    // twice.
    popup->BtnClaim->Btn->onClick.Invoke();
    Step(0.5);
    ASSERT_EQ(granted.size(), 1u) << "granted once";
    EXPECT_EQ(granted[0]->ItemType, GEnum::ItemType::Coin);
    EXPECT_EQ(granted[0]->ItemParam, "100");
    EXPECT_TRUE(Open("PanelPopDailyReward")) << "the calendar waits for the reward popup";
    // The calendar closes through the grant's completion, so ending the reward popup is what takes
    // it down.
    CloseRewardPopup();
    EXPECT_FALSE(Open("PanelPopDailyReward"));
}

// Reads the stored text, not the manager's copy, so it also proves that start-up and the first
// level's start both saved their counts.
TEST_F(PopupsTest, StartUpCountsTheDayAndTheLevelStartRefreshesTheStatistics) {
    auto stored = UserInfoData::FromJson(StatusUtil::UserInfoData());
    EXPECT_EQ(stored.lt_login_days, 1);
    EXPECT_EQ(stored.continuous_login_days, 1);
    EXPECT_EQ(stored.last_open_time, static_cast<std::int32_t>(_now));
    EXPECT_EQ(stored.lt_lv_count, 1) << "the first level's start";
    EXPECT_EQ(stored.max_lv, 1);
}

// What a test hands to the box, plus a count of how often the box reported that play may go on.
// The callback holds a reference to this object, so it has to live until the box is done with it.
struct FirstWinOpen {
    std::shared_ptr<PanelPopFirstCompleteData> data = std::make_shared<PanelPopFirstCompleteData>();
    int completed = 0;
};

// The second call comes before the close has run, and must add neither a completion nor an event.
// The counter stays 0, so declining does not use up the first box: GetRewardInfo picks its prize
// by that counter.
TEST_F(PopupsTest, NotNowClosesTheBoxAndGoesOnWithoutCountingIt) {
    FirstWinOpen open;
    open.data->RewardItem = FirstCompleteManager::Instance().GetRewardInfo();
    open.data->OnComplete = [&open] { ++open.completed; };
    auto* popup = Tarvik::OpenPanel<PanelPopFirstComplete>(UILevel::PopUI, open.data);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->skeletonGraphic->CurrentClip(), "Loop");
    EXPECT_EQ(Events("daily_first_win_show").size(), 1u);
    popup->OnNotNow();
    popup->OnNotNow();
    Step(0.5);
    EXPECT_EQ(open.completed, 1);
    EXPECT_EQ(StatusUtil::FirstCompleteRewardTimes(), 0);
    EXPECT_EQ(Events("daily_first_win_notnow").size(), 1u);
    EXPECT_FALSE(Open("PanelPopFirstComplete"));
}

TEST_F(PopupsTest, AWatchedVideoOpensTheBoxThenGrantsThePrizeAndGoesOn) {
    FirstWinOpen open;
    // Marks one box as already opened, so the prize is the fixed 200 coins and not a randomly
    // drawn skin.
    StatusUtil::FirstCompleteRewardTimes(1);
    open.data->RewardItem = FirstCompleteManager::Instance().GetRewardInfo();
    open.data->OnComplete = [&open] { ++open.completed; };
    auto* popup = Tarvik::OpenPanel<PanelPopFirstComplete>(UILevel::PopUI, open.data);
    ASSERT_TRUE(popup);
    // An unfinished video counts for nothing: the box stays open and the counter stays 1, so the
    // player can still choose.
    popup->OnRewarded(false);
    EXPECT_TRUE(Open("PanelPopFirstComplete")) << "an unfinished video leaves the box waiting";
    EXPECT_EQ(StatusUtil::FirstCompleteRewardTimes(), 1);

    popup->OnRewarded(true);
    // The counter moves from 1 to 2 before the opening animation ends, so the box is already used
    // up while the prize is still on its way.
    EXPECT_EQ(StatusUtil::FirstCompleteRewardTimes(), 2) << "counted before the prize";
    EXPECT_FALSE(popup->BtnClaim->GetObject()->ActiveSelf());
    EXPECT_FALSE(popup->TextNext->GetObject()->ActiveSelf());
    EXPECT_EQ(popup->skeletonGraphic->CurrentClip(), "Open");
    // Once the video has been accepted, a late "not now" must be ignored, or play would go on
    // under the opening box.
    popup->OnNotNow();
    EXPECT_EQ(open.completed, 0) << "the choice is made";
    EXPECT_TRUE(granted.empty());
    // The grant waits for the opening clip, so frames have to be pumped; checking straight away
    // would find nothing, as the line above shows.
    ASSERT_TRUE(PumpUntil([this] { return !granted.empty(); })) << "once the box has opened";
    EXPECT_EQ(granted[0]->ItemParam, "200");
    EXPECT_EQ(open.completed, 0) << "the reward popup is still up";
    CloseRewardPopup();
    EXPECT_EQ(open.completed, 1);
    // Two OnRewarded calls, two events: the unfinished video is part of the total.
    EXPECT_EQ(Events("daily_first_win_rv_cli").size(), 2u);
    EXPECT_FALSE(Open("PanelPopFirstComplete"));
}

// Opens the popup with a picture of one flat colour, so any other colour found in the saved file
// can only come from the watermark.
class DownloadPopupTest : public PopupsTest {
protected:
    DownloadPopupTest() {
        auto data = std::make_shared<PanelPopDownloadData>();
        data->Texture =
            std::make_shared<engine::Texture>(engine::Bitmap(975, 1300, engine::Color32{20, 40, 60, 255}));
        popup = Tarvik::OpenPanel<PanelPopDownload>(UILevel::PopUI, data);
    }
    // The one picture in the gallery, decoded; empty when there is none or more than one.
    engine::Bitmap Saved() {
        // Stays empty on the early return, so the width checks in the tests fail clearly when no
        // picture, or more than one, was saved.
        engine::Bitmap out;
        std::vector<std::filesystem::path> files;
        // With an error code a missing folder gives an empty listing instead of an exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Pictures(), ec)) files.push_back(e.path());
        if (files.size() != 1) return out;
        std::ifstream in(files[0], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        std::string error;
        engine::ImageCodec::Decode(bytes.data(), bytes.size(), out, error);
        return out;
    }
    // Not owned here. It dangles once the popup has closed, so a test must not use it after a
    // choice that closes it.
    PanelPopDownload* popup = nullptr;
};

TEST_F(DownloadPopupTest, OpensWithThePictureTheWatermarkAndNoCloseButton) {
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->WatermarkTexture);
    EXPECT_TRUE(popup->RImgWaterMark->GetObject()->ActiveSelf());
    EXPECT_FALSE(popup->BtnClose->GetObject()->ActiveSelf());
    EXPECT_TRUE(popup->BtnRemove->Bound());
}

TEST_F(DownloadPopupTest, NotNowSavesWithTheWatermarkInItsCornerAndCloses) {
    ASSERT_TRUE(popup && popup->WatermarkTexture);
    // The popup is gone after the save: keep its watermark for the check.
    const engine::Bitmap mark = popup->WatermarkTexture->Pixels();
    popup->OnNotNow();
    popup = nullptr;
    // The picture is written in the frames after the choice, so they have to run before the folder
    // is read.
    Frames(2);
    auto saved = Saved();
    ASSERT_EQ(saved.Width(), 975);
    // Samples the middle of the watermark, which sits 50 pixels in from the right and bottom
    // edges. For a mark of 200 by 60 that is x = 975 - 50 - 100 = 825 and y = 1300 - 50 - 30 =
    // 1220.
    EXPECT_NE(saved.GetPixel(975 - 50 - mark.Width() / 2, 1300 - 50 - mark.Height() / 2),
              (engine::Color32{20, 40, 60, 255}));
    // The opposite corner keeps the picture's colour, so the mark was not spread over the whole
    // image.
    EXPECT_EQ(saved.GetPixel(10, 10), (engine::Color32{20, 40, 60, 255}));
    EXPECT_FALSE(Open("PanelPopDownload"));
    EXPECT_TRUE(Events("Debug_SaveTexture_Err").empty());
}

TEST_F(DownloadPopupTest, AWatchedVideoSavesWithoutTheWatermarkAndAnUnfinishedOneSavesNothing) {
    ASSERT_TRUE(popup);
    popup->OnRewarded(false);
    Frames(2);
    // The folder does not exist before the first save, so its absence proves that nothing was
    // written.
    EXPECT_FALSE(std::filesystem::exists(Pictures()));
    EXPECT_TRUE(Open("PanelPopDownload"));
    popup->OnRewarded(true);
    Frames(2);
    auto saved = Saved();
    ASSERT_EQ(saved.Width(), 975);
    // The point (855, 1220) lies near the bottom right corner, where a watermark would go, and
    // must still show the plain picture.
    EXPECT_EQ(saved.GetPixel(975 - 120, 1300 - 80), (engine::Color32{20, 40, 60, 255}));
    EXPECT_FALSE(Open("PanelPopDownload"));
}

}  // namespace

namespace {

// A player on level 8 who claimed the first day yesterday.
class LevelStartCalendarTest : public GameTest {
protected:
    // The save is written before the scene is built because start-up itself decides whether to
    // open the calendar. The clock comes first, since the save's date is taken from it. Level
    // indexes count from 0, so 7 is level 8.
    LevelStartCalendarTest() {
        FixClock(1772409600 + 10 * 3600);
        StatusUtil::HighestNormalLevelIndex(7);
        StatusUtil::CurrentNormalLevelIndex(7);
        StatusUtil::CurrentLevelDataID(7);
        StatusUtil::DailyRewardDataStr(
            DailyRewardSaveData{static_cast<std::uint32_t>(_now - 86400), 1}.ToJson());
        Settings::Set(Settings::LoadDefault());
        app::BuildFirstScene(Settings::Current());
    }
};

TEST_F(LevelStartCalendarTest, TheLevelStartOpensTheCalendarClaimsItAndWaitsForItsClose) {
    ASSERT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelPopDailyReward>() != nullptr; }));
    auto* popup = Tarvik::GetPanel<PanelPopDailyReward>();
    // One day is claimed, so today is the second cell, index 1.
    EXPECT_EQ(popup->TodayCell(), popup->Cells()[1]);
    // Checked before the button is pressed: the day is stored when the calendar opens, and the
    // button only hands out the reward.
    auto stored = DailyRewardSaveData::FromJson(StatusUtil::DailyRewardDataStr());
    EXPECT_EQ(stored.RewardTimes, 2) << "claimed as the calendar opens";
    EXPECT_EQ(stored.LastRewardDate, static_cast<std::uint32_t>(_now));
    // The event carries the zero-based day, so the second day is reported as 1.
    EXPECT_EQ(Events("daily_login_claim"), (std::vector<std::string>{"daily_login_claim {\"daynum\":1}"}));
    std::vector<std::shared_ptr<RewardItem>> granted;
    // No reward popup: the grant completes at once.
    ItemTool::SetRewardPopupOpener([&granted](std::shared_ptr<PanelPopRewardData> data) -> UIPanel* {
        granted.push_back(data->RewardItem);
        return nullptr;
    });
    popup->BtnClaim->Btn->onClick.Invoke();
    EXPECT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelPopDailyReward>() == nullptr; }));
    // The opener refers to the local list above, and this fixture does not inherit the clean-up of
    // PopupsTest, so it is cleared by hand.
    ItemTool::SetRewardPopupOpener(nullptr);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]->ItemType, GEnum::ItemType::Hint) << "day 2: one hint";
    EXPECT_EQ(granted[0]->ItemParam, "1");

    // The same day's next level start shows nothing.
    Restart();
    // Reads the save again after the restart. The clock has not moved, so the stored claim date is
    // still today and a second reward is refused.
    DailyRewardManager::Instance().Init();
    EXPECT_FALSE(DailyRewardManager::Instance().CanReward());
}

}  // namespace

namespace {

// The first-win box and the download popup drawn as the window would show them over the game screen, for
// the screenshots of build/screenshots (the level-complete popup that opens them in play is not built yet).
class PopupShotsTest : public PopupsTest {
protected:
    // Made once for the suite and shared by the metrics and the renderer, so text is measured with
    // the same fonts it is drawn with.
    static void SetUpTestSuite() { fonts = std::make_shared<engine::sdl::TextRenderer>(); }
    static void TearDownTestSuite() { fonts.reset(); }
    PopupShotsTest() { engine::FontMetrics::Install(std::make_shared<engine::sdl::ChainFontMetrics>(fonts)); }
    // Removes the global metrics after each test, before the suite lets go of the fonts they use.
    ~PopupShotsTest() override { engine::FontMetrics::Install(nullptr); }
    // Writes the screen as build/screenshots/<name>; the picture is not one flat colour.
    void Shot(const std::string& name) {
        auto renderer = engine::sdl::Renderer::CreateOffscreen(1080, 1920, fonts);
        // A failed ASSERT in a helper leaves only the helper; the test that called Shot goes on.
        ASSERT_TRUE(renderer);
        std::string shots = std::string(QUILBEX_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(shots);
        std::string error;
        ASSERT_TRUE(renderer->Screenshot(World(), shots + "/" + name, error)) << error;
        auto pixels = renderer->ReadPixels();
        // Compares a point on the vertical centre line, where the popup is, with one near the top
        // left corner. Equal colours mean the popup was not drawn.
        EXPECT_NE(pixels.GetPixel(540, 700), pixels.GetPixel(10, 10))
            << name << " shows nothing over the screen";
    }
    static inline std::shared_ptr<engine::sdl::TextRenderer> fonts;
};

TEST_F(PopupShotsTest, FirstWinBoxAndDownload) {
    auto first = std::make_shared<PanelPopFirstCompleteData>();
    first->RewardItem = FirstCompleteManager::Instance().GetRewardInfo();
    ASSERT_TRUE(Tarvik::OpenPanel<PanelPopFirstComplete>(UILevel::PopUI, first));
    // Gives the popup time to finish appearing before the picture is taken.
    Step(0.8);
    Shot("first_win_box.png");
    // Closed and stepped out first, so the second picture does not show the box as well.
    Tarvik::ClosePanel<PanelPopFirstComplete>();
    Step(0.5);

    auto down = std::make_shared<PanelPopDownloadData>();
    auto* game = Tarvik::GetPanel<PanelGame>();
    // The download popup borrows the texture of the puzzle in play, so each link of the chain is
    // checked before it is followed.
    ASSERT_TRUE(game && game->Data() && game->Data()->Texture);
    down->Texture = game->Data()->Texture;
    ASSERT_TRUE(Tarvik::OpenPanel<PanelPopDownload>(UILevel::PopUI, down));
    Step(0.8);
    Shot("download.png");
}

}  // namespace
