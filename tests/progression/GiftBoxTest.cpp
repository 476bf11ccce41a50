// The gift box: its prize by the draw and the skins left, the free first box, and a video not watched to the
// end.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "RewardScreenFixture.h"
#include "core/StatusUtil.h"
#include "progression/ItemTool.h"
#include "progression/PanelPopGiftBox.h"
#include "progression/ThemeManager.h"

namespace {

using Kinds = std::vector<GEnum::ItemType>;
// The order counts: a drawn kind is an index into this list, so 1 means the photo frame.
const Kinds AllKinds = {GEnum::ItemType::Theme_Background, GEnum::ItemType::Theme_PhotoFrame,
                        GEnum::ItemType::Theme_Efx};

// The inputs of the prize rule: whether the box is paid for, the draw r, the kinds with skins
// left, and the index of the kind drawn.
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
    // No value stands for coins, so the kind is looked at only when a skin is due.
    ASSERT_EQ(prize.has_value(), c.skin);
    if (c.skin) {
        EXPECT_EQ(*prize, c.kinds[static_cast<std::size_t>(c.drawKind)]);
    }
}

// In a paid box a draw up to and including 20 gives a skin and 21 gives coins. The free box
// ignores the draw, so even 100 gives a skin. With no kinds left both give coins, and the index of
// 0 must not be used on the empty list.
INSTANTIATE_TEST_SUITE_P(Cases, GiftBoxPrize,
                         ::testing::Values(PrizeCase{"PaidR20GivesASkin", true, 20, AllKinds, 1, true},
                                           PrizeCase{"PaidR21GivesCoins", true, 21, AllKinds, 0, false},
                                           PrizeCase{"FreeBoxAlwaysASkin", false, 100, AllKinds, 2, true},
                                           PrizeCase{"PaidEverySkinOwned", true, 1, {}, 0, false},
                                           PrizeCase{"FreeEverySkinOwned", false, 1, {}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class GiftBoxTest : public RewardScreenTest {
protected:
    // The step lets the fly-in finish, which blocks input until then. The result may be null, so
    // callers assert on it.
    PanelPopGiftBox* Open() {
        auto* popup =
            Tarvik::OpenPanel<PanelPopGiftBox>(UILevel::PopUI, std::make_shared<PanelPopGiftBoxData>());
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
    // Closed without a claim, and the free box is gone all the same: the second one has to be paid
    // for.
    popup->OnBtnClose();
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 2));
    auto* second = Open();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->FreeBox());
}

TEST_F(GiftBoxTest, AnUnfinishedVideoGrantsNothingAndLeavesThePopupOpen) {
    OpenFirstLevel();
    // Marks the free box as used, so that the claim depends on the video.
    StatusUtil::FirstGiftBoxClaim(true);
    StatusUtil::Coin(0);
    auto* popup = Open();
    ASSERT_TRUE(popup);
    popup->Claim(false);
    Step(2);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopGiftBox>(), popup);
    EXPECT_EQ(StatusUtil::Coin(), 0);
    // The click is reported although the video was not finished, so this event does not mean that
    // a prize was given.
    EXPECT_EQ(Events("stage_end_gift_rv_cli").size(), 1u);
    EXPECT_TRUE(Tarvik::GetPointEnable());
}

// Follows a whole claim from the draw to the store, where the prize cases above test the rule
// alone.
struct OpenCase {
    const char* name;
    bool paid;
    bool everySkinOwned;
    std::deque<int> draws;  // r, then the kind and the skin when a skin is due
    bool skin;
};

class GiftBoxOpen : public GiftBoxTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GiftBoxOpen, GivesASkinOrTwoHundredCoins) {
    const auto& c = GetParam();
    OpenFirstLevel();
    // A box counts as paid once the free one has been claimed.
    StatusUtil::FirstGiftBoxClaim(c.paid);
    StatusUtil::Coin(0);
    // Buys up the skins of the three kinds, which leaves the prize rule an empty list. A draw of 3
    // would otherwise give a skin.
    if (c.everySkinOwned)
        for (auto kind : AllKinds)
            for (auto id : ThemeManager::Instance().GetUngetThemeListByBuy(kind))
                ItemTool::AddUnConsumableItem(kind, std::to_string(id));
    // Set before the popup opens, so that no draw can happen ahead of the script.
    auto random = Script(c.draws);
    auto* popup = Open();
    ASSERT_TRUE(popup);
    popup->Claim(true);
    EXPECT_FALSE(Tarvik::GetPointEnable()) << "blocked while the box opens";
    ASSERT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelPopGiftBox>(); }, 5));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->ItemType != GEnum::ItemType::Coin, c.skin);
    EXPECT_EQ(StatusUtil::Coin(), c.skin ? 0 : PanelPopGiftBox::CoinPrize);
    // A coin prize asks for one draw and a skin for three, so a needless draw for kind or skin
    // would fail here.
    EXPECT_EQ(random->asked.size(), c.draws.size());
    EXPECT_TRUE(Tarvik::GetPointEnable());
    if (c.skin) {
        // The list holds the skins of this kind that can still be obtained, so ownership shows as
        // the prize missing from it.
        auto owned = ThemeManager::Instance().GetUngetThemeListByBuy(rewards[0]->ItemType);
        EXPECT_EQ(std::find(owned.begin(), owned.end(), std::stoi(rewards[0]->ItemParam)), owned.end())
            << "the skin is owned at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GiftBoxOpen,
                         ::testing::Values(OpenCase{"PaidR20", true, false, {20, 0, 0}, true},
                                           OpenCase{"PaidR21", true, false, {21}, false},
                                           OpenCase{"FirstBoxR100", false, false, {100, 1, 0}, true},
                                           OpenCase{"PaidEverySkinOwned", true, true, {3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
