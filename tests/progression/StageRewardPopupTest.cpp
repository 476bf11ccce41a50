// The stage-reward popup: input is blocked while its coin lands and never left blocked; the claim, the
// video under the marker and an unfinished video.
#include <gtest/gtest.h>

#include "RewardScreenFixture.h"
#include "core/StatusUtil.h"
#include "progression/PanelPopStageReward.h"

namespace {

// The popup is opened over a running first level, so each test waits for that level before calling
// OpenPanel. Input is blocked from the opening until the coin has landed, and then the marker
// sweeps over the prize cells. From there a claim pays the base coins and closes, while a finished
// video pays the cell the marker is on. Video results are handed straight to the popup, so no
// video has to play.
struct InputCase {
    const char* name;
    bool fromTile;       // a tile position: the coin flies for 1.7 s; none: it lands at once
    bool showAnimation;  // the frame's 0.3 s show animation
};

class StageRewardInput : public RewardScreenTest, public ::testing::WithParamInterface<InputCase> {};

// The slowest case needs about 2 s, 0.3 s of animation and 1.7 s of flight. The check at 0.1 s
// therefore falls inside the block and the one at 3.1 s well after it, in all four cases.
TEST_P(StageRewardInput, BlockedWhileTheCoinLandsThenFree) {
    OpenFirstLevel();
    auto data = std::make_shared<PanelPopStageRewardData>();
    if (GetParam().fromTile) data->TilePosition = {300, 900, 0};
    auto* popup = Tarvik::OpenPanel<PanelPopStageReward>(UILevel::PopUI, data);
    ASSERT_TRUE(popup);
    if (!GetParam().showAnimation) {
        // Opened again without its animation: the show completes at once, inside the open.
        popup->UseAnimation = false;
        // The pointer from the first opening is still used below, so the test relies on this call
        // showing the same panel again.
        Tarvik::OpenPanel<PanelPopStageReward>(UILevel::PopUI, data);
    }
    Step(0.1);
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "input is blocked while the coin lands";
    Step(3);
    EXPECT_TRUE(Tarvik::GetPointEnable()) << "input left blocked";
    EXPECT_TRUE(Shown(popup, "PanelBase/ImgBaseUI/RTContent/RTRewardSlider"));
    EXPECT_TRUE(popup->SweepPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, StageRewardInput,
                         ::testing::Values(InputCase{"NoTileAnimated", false, true},
                                           InputCase{"NoTileStill", false, false},
                                           InputCase{"TileAnimated", true, true},
                                           InputCase{"TileStill", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class StageRewardPopupTest : public RewardScreenTest {
protected:
    // Gives no tile position, so the coin lands at once, and waits 0.5 s to get past the 0.3 s
    // show animation and have the buttons ready for a tap.
    PanelPopStageReward* Open(bool side) {
        auto data = std::make_shared<PanelPopStageRewardData>();
        data->fromSideComplete = side;
        auto* popup = Tarvik::OpenPanel<PanelPopStageReward>(UILevel::PopUI, data);
        Step(0.5);
        return popup;
    }
};

TEST_F(StageRewardPopupTest, TheClaimPaysTheBaseAndCloses) {
    OpenFirstLevel();
    for (bool side : {false, true}) {
        // Both rounds share one fixture. Without this and the zeroed balance, the second round
        // would also count the events and coins of the first.
        analytics->Clear();
        StatusUtil::Coin(0);
        auto* popup = Open(side);
        ASSERT_TRUE(popup);
        EXPECT_EQ(TextOf(popup, "PanelBase/ImgBaseUI/RTContent/TextCoin"), side ? "+40" : "+15");
        Tap(popup, "PanelBase/ImgBaseUI/RTContent/TextClaim");
        ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopStageReward>(); }, 5)) << side;
        EXPECT_EQ(StatusUtil::Coin(), side ? 40 : 15);
        EXPECT_EQ(Events("special_levelend_rv_claim").size(), side ? 1u : 0u);
    }
}

TEST_F(StageRewardPopupTest, TheVideoPaysTheCellUnderTheMarkerAndAnUnfinishedOneNothing) {
    OpenFirstLevel();
    StatusUtil::Coin(0);
    auto* popup = Open(false);
    ASSERT_TRUE(popup);
    // Cell 2 is the middle one and pays 150 in the normal table, so the label and the payment have
    // a known value.
    ASSERT_TRUE(PumpUntil([popup] { return popup->RewardSliderCurrentIndex() == 2; }, 3));
    EXPECT_EQ(TextOf(popup, "PanelBase/ImgBaseUI/RTContent/BtnRV/ImgBtnAnimation/RTContentBg/TextTitle"),
              "+150");
    popup->OnRewardedResult(false);
    EXPECT_TRUE(popup->SweepPlaying()) << "an unfinished video resumes the sweep";
    EXPECT_EQ(StatusUtil::Coin(), 0);
    // The resumed sweep may have moved the marker on, so the test waits for cell 2 again before
    // finishing the video.
    ASSERT_TRUE(PumpUntil([popup] { return popup->RewardSliderCurrentIndex() == 2; }, 3));
    popup->OnRewardedResult(true);
    // Starting from 0, exactly 150 shows that the prize replaces the base 15 and is not added to
    // it.
    EXPECT_EQ(StatusUtil::Coin(), 150);
    EXPECT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopStageReward>(); }, 5));
}

}  // namespace
