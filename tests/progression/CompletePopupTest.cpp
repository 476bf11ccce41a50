// The level-complete popup over the real level flow: the gift bar after a level, the box at a full bar, the
// claim handler, and next leading to the following level.
#include <gtest/gtest.h>

#include "RewardScreenFixture.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "progression/PanelPopComplete.h"
#include "progression/PanelPopGiftBox.h"

namespace {

class CompletePopupTest : public RewardScreenTest {
protected:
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
    StatusUtil::GiftBoxProgress(96);
    auto* popup = FinishLevel();
    ASSERT_TRUE(popup);
    EXPECT_EQ(StatusUtil::GiftBoxProgress(), 0) << "a full bar stores 0 at open";
    ASSERT_TRUE(PumpUntil([] { return Tarvik::GetPanel<PanelPopGiftBox>() != nullptr; }, 5));
    EXPECT_FALSE(Shown(popup, "GCBtnBg/BtnNext")) << "the buttons wait for the box";
    EXPECT_FALSE(popup->GiftBoxClaim());
    engine::EventBus::Global().Send(GEvent_Gift_Box_Claim{});
    EXPECT_TRUE(popup->GiftBoxClaim());
    Tarvik::GetPanel<PanelPopGiftBox>()->OnBtnClose();
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 2));
    EXPECT_TRUE(Shown(popup, "GCBtnBg/BtnNext"));
    EXPECT_TRUE(Shown(popup, "RTProgressBar/ImgBoxHolder/ImgGiftBox"));
    EXPECT_TRUE(Tarvik::GetPointEnable());
}

}  // namespace
