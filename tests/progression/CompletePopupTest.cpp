// The level-complete popup over the real level flow: the gift bar after a level, the box at a full bar, the
// claim handler, and next leading to the following level.
#include <gtest/gtest.h>

#include "RewardScreenFixture.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "progression/CompleteRules.h"
#include "progression/PanelPopComplete.h"
#include "progression/PanelPopGiftBox.h"
#include "ui/PanelPopRate.h"

namespace {

// Drives the panel that the running game opens by itself after a level, so the tests see the real
// order of store, animation, gift box and next.
class CompletePopupTest : public RewardScreenTest {
protected:
    // Skips the running level and pumps until the popup is there, with 5 as the limit. The wait's
    // own result is dropped: when the popup never comes this returns null, so callers must assert
    // on it before they use it.
    PanelPopComplete* FinishLevel() {
        GameManager::Instance().Skip();
        PumpUntil([] { return Tarvik::GetPanel<PanelPopComplete>() != nullptr; }, 5);
        return Tarvik::GetPanel<PanelPopComplete>();
    }
};

TEST_F(CompletePopupTest, TheFirstLevelFillsFourPercentAndNextOpensLevelTwo) {
    OpenFirstLevel();
    auto* popup = FinishLevel();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "input waits for the animation";
    // Read before any further step, which proves that the four percent are stored when the popup
    // opens and not when the bar has finished moving.
    EXPECT_EQ(StatusUtil::GiftBoxProgress(), 4) << "stored at open";
    Step(3.0);
    EXPECT_EQ(TextOf(popup, "RTProgressBar/ImgBoxHolder/ImgAddCountBg/Text"), "+4");
    EXPECT_EQ(TextOf(popup, "RTProgressBar/TextRate"), "4%");
    EXPECT_TRUE(Tarvik::GetPointEnable()) << "the box check gives input back";
    EXPECT_TRUE(Shown(popup, "GCBtnBg/BtnNext"));
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopGiftBox>());
    EXPECT_TRUE(Playing(0)) << "no level starts before next";
    Step(1.0);
    Tap(popup, "GCBtnBg/BtnNext");
    ASSERT_TRUE(PumpUntil([this] { return Playing(1); }));
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopComplete>()) << "the popup closes with the next level";
    EXPECT_EQ(Events("stage_end_suc_next_cli"),
              (std::vector<std::string>{"stage_end_suc_next_cli {\"id\":0,\"level\":0}"}));
}

TEST_F(CompletePopupTest, AFullBarOpensTheGiftBoxAndItsClaimIsHeard) {
    OpenFirstLevel();
    // The first level adds 4, so 96 + 4 = 100 fills the bar exactly. It has to be stored before
    // the level ends, because the popup reads it at open.
    StatusUtil::GiftBoxProgress(96);
    auto* popup = FinishLevel();
    ASSERT_TRUE(popup);
    EXPECT_EQ(StatusUtil::GiftBoxProgress(), 0) << "a full bar stores 0 at open";
    ASSERT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelPopGiftBox>() != nullptr; }, 5));
    EXPECT_FALSE(Shown(popup, "GCBtnBg/BtnNext")) << "the buttons wait for the box";
    EXPECT_FALSE(popup->GiftBoxClaim());
    // Sending the event directly leaves the box's own claim path out, so the flag can change only
    // through the popup's handler.
    engine::EventBus::Global().Send(GEvent_Gift_Box_Claim{});
    EXPECT_TRUE(popup->GiftBoxClaim());
    // The popup shows its buttons only after the box has gone; closing the box is what lets it go
    // on.
    Tarvik::GetPanel<PanelPopGiftBox>()->OnBtnClose();
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 2));
    EXPECT_TRUE(Shown(popup, "GCBtnBg/BtnNext"));
    EXPECT_TRUE(Shown(popup, "RTProgressBar/ImgBoxHolder/ImgGiftBox"));
    EXPECT_TRUE(Tarvik::GetPointEnable());
}

// The rate popup takes its turn in next's chain once per level index, and the next level waits for it.
TEST_F(CompletePopupTest, NextRunsTheRatePopupOncePerLevelAndWaitsForIt) {
    OpenFirstLevel();
    auto* popup = FinishLevel();
    ASSERT_TRUE(popup);
    Step(4.0);
    // Set once the start's remote values have replaced the list; the finished level has moved the indexes
    // on to 1.
    const auto kept = GameConfig::RateShowLevelIndexList;
    // Index 1 is now in the list and both level indexes are 1, which is what the rate turn asks
    // for.
    GameConfig::RateShowLevelIndexList = {1};
    ASSERT_EQ(StatusUtil::HighestNormalLevelIndex(), 1);
    ASSERT_EQ(StatusUtil::CurrentNormalLevelIndex(), 1);
    Tap(popup, "GCBtnBg/BtnNext");
    ASSERT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelPopRate>() != nullptr; }, 3));
    // Gives a level that does not wait time to start, so that still playing index 0 means
    // something.
    Step(2.0);
    EXPECT_TRUE(Playing(0)) << "the next level waits for the rate popup";
    EXPECT_EQ(StatusUtil::RateShownLevelList(), (std::vector<std::int32_t>{1}));
    Tarvik::GetPanel<PanelPopRate>()->OnCloseClick();
    EXPECT_TRUE(PumpUntil([this] { return Playing(1); }));

    // Both indexes are put back to 1 after the next level has started. With the list also holding
    // 1, the refusal below can come only from the record of levels already shown.
    StatusUtil::CurrentNormalLevelIndex(1);
    StatusUtil::HighestNormalLevelIndex(1);
    EXPECT_FALSE(CompleteRules::TakeRateTurn()) << "shown once at this level";
    // The list is shared by the whole process, so the saved copy goes back for the tests that
    // follow.
    GameConfig::RateShowLevelIndexList = kept;
}

}  // namespace
