// The reward popup: the coin fly and its counter, the skin's try now and later, the hint fly, the collection
// fly, and a popup closed early that nothing touches afterwards.
#include "CaseNames.h"
#include "LogLines.h"
#include "ProgressionFixture.h"
#include "core/ScriptedRandom.h"
#include "engine/tween/Tweens.h"
#include "progression/PanelPopReward.h"
#include "progression/ThemeManager.h"

using ItemType = GEnum::ItemType;

// Rewards are granted through ItemTool, which opens the popup; Step then moves time through the
// flights, and taps choose a button where the popup waits for one. The checks read the popup's
// widgets, the stored balances, the sounds and the recorded messages. The completion callback
// writes into the same message list as the game's own events, so one comparison proves both what
// happened and in which order. Popup is null once the panel has closed, so a test reads widgets
// only while it is open.
class RewardPopupTest : public ScreenTest {
protected:
    PanelPopReward* Popup() { return Tarvik::GetPanel<PanelPopReward>(); }
    std::string Counter() { return BarManager::Instance().BtnCoin->TextContent->GetText(); }
    int completions = 0;
    // The callback captures the fixture, so it must not outlive the test. It counts its calls as
    // well as logging them, which lets a test catch a second completion.
    std::function<void()> Complete() {
        return [this] {
            ++completions;
            messages.push_back("complete");
        };
    }
};

// The steps add up to 0.25, 0.75, 1.45, 2.05 and 3.55 s. Coin 0 lands at about 1.19 s (0.49 +
// 0.7), so the counter is still old at 0.75 s, the sound has played by 1.45 s and the count has
// reached 135 by 2.05 s.
TEST_F(RewardPopupTest, ThirtyFiveCoinsGrantAtOpenFlyTwentyToastTheWholeCountAndCountUpFromTheFirstLanding) {
    StatusUtil::Coin(100);
    // Brings the counter to 100 before the grant, so the old value checked during the flight is a
    // known one.
    BarManager::Instance().RefreshCoin(false);
    ItemTool::AddCoin(35, true, Complete());
    ASSERT_TRUE(Popup());
    EXPECT_EQ(StatusUtil::Coin(), 135) << "the balance grows as the popup opens";
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "update"}));
    EXPECT_TRUE(BarManager::Instance().PopBtnBorriwing()) << "the counter shows above the popup";
    Step(0.25);
    EXPECT_EQ(Popup()->FlyingCoins(), 20u);
    EXPECT_EQ(Counter(), "100");
    // Coin 0 has grown and settled (0.49 s) and shows the toast; it lands 0.7 s after that.
    Step(0.5);
    EXPECT_EQ(BarManager::Instance().BtnCoin->TextAddCoin->GetText(), "+ 35");
    EXPECT_EQ(Counter(), "100") << "old until the first coin lands";
    EXPECT_FALSE(Has(Sounds(), "get_coins"));
    Step(0.7);
    EXPECT_TRUE(Has(Sounds(), "get_coins"));
    Step(0.6);
    EXPECT_EQ(Counter(), "135");
    Step(1.5);
    EXPECT_FALSE(Popup()) << "the popup closes itself when the last coin lands";
    // The bar's coins are shown again before the caller's callback runs; the list compares the
    // order too.
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "update", "coin shown", "complete"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(BarManager::Instance().PopBtnBorriwing()) << "the button went back";
    EXPECT_EQ(BarManager::Instance().BtnCoin->PooledCoins(), 20u) << "every coin is back in the pool";
}

// Twenty is a cap and not a fixed number: 35 coins fly as 20, 3 coins fly as 3.
TEST_F(RewardPopupTest, FewerCoinsThanTwentyFlyOneEach) {
    ItemTool::AddCoin(3, true);
    Step(0.25);
    EXPECT_EQ(Popup()->FlyingCoins(), 3u);
}

struct SkinCase {
    const char* name;
    ItemType type;
    const char* id;
    bool tryNow;
};

class SkinReward : public RewardPopupTest, public ::testing::WithParamInterface<SkinCase> {
protected:
    // Any type other than background and photo frame is read as an effect, so a new kind of skin
    // needs its own branch here and in Owned.
    static std::int32_t Current(ItemType type) {
        if (type == ItemType::Theme_Background) return StatusUtil::CurUsingBoardId();
        if (type == ItemType::Theme_PhotoFrame) return StatusUtil::CurUsingPhotoFrameId();
        return StatusUtil::CurUsingEfxId();
    }
    static StatusList Owned(ItemType type) {
        if (type == ItemType::Theme_Background) return StatusUtil::GotBoardIdList();
        if (type == ItemType::Theme_PhotoFrame) return StatusUtil::GotPhotoFrameIdList();
        return StatusUtil::GotEfxIdList();
    }
};

// Ownership is checked before any tap, the current skin after it. For background "2" the owned
// list is {2} at once; try now then makes 2 current, while later leaves the 0 of fresh data.
TEST_P(SkinReward, IsOwnedAtOnceAndOnlyTryNowMakesItCurrent) {
    const auto& c = GetParam();
    ItemTool::AddItem(Item(c.type, c.id), true, Complete());
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Owned(c.type), StatusList{std::stoi(c.id)});
    EXPECT_TRUE(Popup()->ImgThemeContent->GetSprite()) << "the thumbnail shows";
    EXPECT_TRUE(Popup()->BtnTryNow->GetObject()->ActiveInHierarchy());
    // Long enough for the firework's delay to run out; the later test below taps at 0.1 s, while
    // that delay is still pending.
    Step(0.35);
    EXPECT_TRUE(Popup()->EfxFirework->ActiveSelf());
    EXPECT_TRUE(Has(Sounds(), "award_show"));
    Tap(c.tryNow ? Popup()->BtnTryNow->GetObject() : Popup()->TextLater->GetObject());
    Step(0.5);
    EXPECT_FALSE(Popup());
    EXPECT_EQ(Current(c.type), c.tryNow ? std::stoi(c.id) : 0);
    EXPECT_EQ(completions, 1);
}

// The names contain spaces, which GoogleTest does not accept in a parameter name, so they go
// through TestName.
INSTANTIATE_TEST_SUITE_P(Skins, SkinReward,
                         ::testing::Values(SkinCase{"board try now", ItemType::Theme_Background, "2", true},
                                           SkinCase{"board later", ItemType::Theme_Background, "2", false},
                                           SkinCase{"frame try now", ItemType::Theme_PhotoFrame, "4", true},
                                           SkinCase{"frame later", ItemType::Theme_PhotoFrame, "4", false},
                                           SkinCase{"effect try now", ItemType::Theme_Efx, "3", true}),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST_F(RewardPopupTest, LaterInsideTheFireworkWaitLeavesNothingToRunOnTheGonePopup) {
    ItemTool::AddItem(Item(ItemType::Theme_PhotoFrame, "2"), true, Complete());
    Step(0.1);
    // This pointer is good only until the tap closes the popup, so the checks after it look the
    // panel up again.
    PanelPopReward* popup = Popup();
    Tap(popup->TextLater->GetObject());
    Sounds();
    Step(1);
    EXPECT_FALSE(Popup());
    EXPECT_FALSE(Has(Sounds(), "award_show")) << "the firework of a closed popup never starts";
    EXPECT_EQ(completions, 1);
    // Checks the cause and not just the silence: a delay left in the scheduler would still fire on
    // a popup that is gone.
    EXPECT_EQ(engine::World::Current().GetScheduler().PendingDelays(), 0u);
}

// The hint is stored on landing, unlike coins, whose balance grows at opening. It is still 2 at
// 0.9 s, 3 at 1.05 s, and the popup is gone by 1.55 s.
TEST_F(RewardPopupTest, AHintLandsOnItsBadgeThenIsCountedAndThePopupClosesAfterAFifthOfASecond) {
    StatusUtil::Hint(2);
    ItemTool::AddHint(1, true, Complete());
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->TextHintCount->GetText(), "2");
    EXPECT_TRUE(Popup()->ImgHintPoint->ActiveSelf());
    EXPECT_FALSE(Popup()->BtnTryNow->GetObject()->ActiveInHierarchy());
    Step(0.9);
    EXPECT_EQ(StatusUtil::Hint(), 2) << "not before it lands";
    Step(0.15);
    EXPECT_EQ(StatusUtil::Hint(), 3);
    EXPECT_EQ(Popup()->TextHintCount->GetText(), "3");
    EXPECT_FALSE(Popup()->ImgHint->ActiveSelf());
    Step(0.5);
    EXPECT_FALSE(Popup());
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "update", "coin shown", "complete"}));
}

TEST_F(RewardPopupTest, ACollectionFliesToItsButtonOnOkAndThenCloses) {
    // Builds a one-row collection table holding id 5, the id that the reward below names.
    TemplateService::ParseTable("id|name|img_name\nint|string|string\n|||\n5|Garden|ic_collection\n",
                                TemplateService::Instance().lstCollectionTemplate);
    ItemTool::AddItem(Item(ItemType::Collection, "5"), true, Complete());
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(Popup()->BtnCollection->ActiveSelf());
    EXPECT_FALSE(Popup()->TextLater->GetObject()->ActiveInHierarchy());
    EXPECT_FALSE(Popup()->TextTitle->GetObject()->ActiveSelf());
    EXPECT_EQ(Popup()->BtnTryNow->TextTitle->GetText(), "common_ok");
    EXPECT_TRUE(Popup()->ImgThemeContent->GetSprite());
    Tap(Popup()->BtnTryNow->GetObject());
    EXPECT_FALSE(Popup()->BtnTryNow->GetObject()->ActiveSelf());
    // At 0.6 s the picture has shrunk to nothing but the popup is still open, since the next line
    // reads it; the closing comes afterwards.
    Step(0.6);
    EXPECT_FLOAT_EQ(Popup()->ImgThemeContent->Transform().localScale.x, 0);
    Step(0.5);
    EXPECT_FALSE(Popup());
    EXPECT_EQ(completions, 1);
}

// A skin popup waits for a tap, so it is still open after a full second. The tolerance of half a
// degree allows for time advancing in whole frames.
TEST_F(RewardPopupTest, TheLightTurnsTenDegreesASecondWhileShown) {
    ItemTool::AddItem(Item(ItemType::Theme_Background, "2"), true);
    Step(1);
    EXPECT_NEAR(Popup()->ImgLight->Transform().localRotationZ, -10, 0.5);
}
