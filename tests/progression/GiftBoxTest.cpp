// The gift box: its prize by the draw and the skins left, the free first box, and a video not watched to the
// end.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "RewardScreenFixture.h"
#include "core/StatusUtil.h"
#include "progression/PanelPopGiftBox.h"

namespace {

using Kinds = std::vector<GEnum::ItemType>;
const Kinds AllKinds = {GEnum::ItemType::Theme_Background, GEnum::ItemType::Theme_PhotoFrame,
                        GEnum::ItemType::Theme_Efx};

struct PrizeCase {
    const char* name;
    bool paid;
    int r;
    Kinds kinds;
    int drawKind;
    bool skin;
};

class GiftBoxPrize : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(GiftBoxPrize, SkinOrCoins) {
    const auto& c = GetParam();
    auto prize = PanelPopGiftBox::Prize(c.paid, c.r, c.kinds, c.drawKind);
    ASSERT_EQ(prize.has_value(), c.skin);
    if (c.skin) {
        EXPECT_EQ(*prize, c.kinds[static_cast<std::size_t>(c.drawKind)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GiftBoxPrize,
                         ::testing::Values(PrizeCase{"PaidR20GivesASkin", true, 20, AllKinds, 1, true},
                                           PrizeCase{"PaidR21GivesCoins", true, 21, AllKinds, 0, false},
                                           PrizeCase{"FreeBoxAlwaysASkin", false, 100, AllKinds, 2, true},
                                           PrizeCase{"PaidEverySkinOwned", true, 1, {}, 0, false},
                                           PrizeCase{"FreeEverySkinOwned", false, 1, {}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class GiftBoxTest : public RewardScreenTest {
protected:
    PanelPopGiftBox* Open() {
        auto* popup = Tarvik::OpenPanel<PanelPopGiftBox>(UILevel::PopUI, std::make_shared<PanelPopGiftBoxData>());
        Step(1.6);
        return popup;
    }
};

TEST_F(GiftBoxTest, TheFirstBoxIsFreeAndUsedUpByBeingShown) {
    OpenFirstLevel();
    auto* popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->FreeBox());
    EXPECT_TRUE(StatusUtil::FirstGiftBoxClaim()) << "stored at open";
    EXPECT_TRUE(Tarvik::GetPointEnable()) << "the fly-in gives input back";
    popup->OnBtnClose();
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 2));
    auto* second = Open();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->FreeBox());
}

TEST_F(GiftBoxTest, AnUnfinishedVideoGrantsNothingAndLeavesThePopupOpen) {
    OpenFirstLevel();
    StatusUtil::FirstGiftBoxClaim(true);
    StatusUtil::Coin(0);
    auto* popup = Open();
    ASSERT_TRUE(popup);
    popup->Claim(false);
    Step(2);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopGiftBox>(), popup);
    EXPECT_EQ(StatusUtil::Coin(), 0);
    EXPECT_EQ(Events("stage_end_gift_rv_cli").size(), 1u);
    EXPECT_TRUE(Tarvik::GetPointEnable());
}

TEST_F(GiftBoxTest, APaidBoxWithEverySkinOwnedGivesCoins) {
    OpenFirstLevel();
    StatusUtil::FirstGiftBoxClaim(true);
    StatusUtil::Coin(0);
    Script({5});
    auto* popup = Open();
    ASSERT_TRUE(popup);
    popup->Claim(true);
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "blocked while the box opens";
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 5));
    EXPECT_EQ(StatusUtil::Coin(), PanelPopGiftBox::CoinPrize);
    EXPECT_TRUE(Tarvik::GetPointEnable());
}

}  // namespace
