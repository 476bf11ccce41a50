// The top bar: its balance text, its show and hide per newest panel, the lending of the coin button, the
// coin button's animations and the icon buttons' sprites.
#include "CaseNames.h"
#include "LogLines.h"
#include "PanelFixture.h"
#include "core/StatusUtil.h"
#include "engine/tween/Tweens.h"
#include "progression/ItemTool.h"
#include "ui/BarManager.h"
#include "ui/CommonWidgets.h"

struct BalanceCase {
    std::int32_t coins;
    const char* shown;
};
class BarBalance : public ::testing::TestWithParam<BalanceCase> {};

// The cases sit on both sides of the switch at 10000. Thousands are cut, not rounded: 12999 gives
// 12K. There is no larger unit, so 1234567 gives 1234K.
TEST_P(BarBalance, AboveFourDigitsTheBalanceShowsWholeThousands) {
    EXPECT_EQ(NavigationBar::AddKWhenExceedOneMillion(GetParam().coins), GetParam().shown);
}

// The shown text also names the case, and gtest needs those names to be unique, so two balances
// with the same text cannot both be listed as they are.
INSTANTIATE_TEST_SUITE_P(Balances, BarBalance,
                         ::testing::Values(BalanceCase{0, "0"}, BalanceCase{9999, "9999"},
                                           BalanceCase{10000, "10K"}, BalanceCase{12999, "12K"},
                                           BalanceCase{1234567, "1234K"}),
                         [](const auto& info) { return testsupport::TestName(info.param.shown); });

// Panels whose templates ask for the bar, or not.
class PanelTestTopBar : public TestPanel {};

class BarTest : public PanelTest {
protected:
    // Fills the data root with what the bar loads. QUILBEX_DATA_ROOT must already be set, and its
    // folder must have no "sprites" entry yet, because creating the link throws when one exists.
    BarTest() {
        CommonWidgets::RegisterTemplateComponents();
        for (const char* name : {"navigationbar", "btnicon", "gocoin"})
            std::filesystem::copy_file(std::string(QUILBEX_SOURCE_DIR) + "/data/views/" + name + ".json",
                                       std::string(getenv("QUILBEX_DATA_ROOT")) + "/views/" + name + ".json",
                                       std::filesystem::copy_options::overwrite_existing);
        // The bar's templates name the shipped sprites.
        std::filesystem::create_directory_symlink(std::string(QUILBEX_SOURCE_DIR) + "/data/sprites",
                                                  std::string(getenv("QUILBEX_DATA_ROOT")) + "/sprites");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement.
        std::ofstream(std::string(getenv("QUILBEX_DATA_ROOT")) + "/views/PanelTestTopBar.json")
            << R"({"name": "PanelTestTopBar", "components": [{"type": "PanelTestTopBar", "ShowTopBar": true}]})";
    }
    // Bound after the base fixture's constructor and before the body above, so the instance is
    // obtained before the templates are copied.
    BarManager& bar = BarManager::Instance();
};

TEST_F(BarTest, BeforeInitNavEveryOperationDoesNothingAndLogsOnce) {
    LogLines log;
    bar.ShowNav();
    bar.RefreshCoin(true);
    bar.PopBtnBorrow(UIPanel::AnimationType::PanelPop);
    bar.PopBtnBack(UIPanel::AnimationType::None);
    bar.InitCoinCom(5);
    EXPECT_FALSE(bar.PopBtnBorriwing());
    // One line for all the calls together, not one for each.
    EXPECT_EQ(log.With("before InitNav").size(), 1u);
}

// Follows one balance through the bar: 12999 shows as 12K, the silent 1001 makes 14000 but the
// text stays until RefreshCoin turns it into 14K, and InitCoinCom adds 100 to the stored amount,
// giving 14100.
TEST_F(BarTest, TheBarShowsTheStoredBalanceAndFollowsCoinChanges) {
    StatusUtil::Coin(12999);
    bar.InitNav();
    ASSERT_TRUE(bar.IsInitialized && bar.Bar());
    EXPECT_FALSE(bar.Bar()->GetObject()->ActiveSelf()) << "hidden until a panel asks for it";
    EXPECT_EQ(bar.BtnCoin->TextContent->GetText(), "12K");
    EXPECT_FLOAT_EQ(bar.Bar()->GetObject()->Transform().Size().y, 192) << "hangs 192 high from the top";
    EXPECT_FLOAT_EQ(bar.Bar()->GetObject()->Transform().OffsetMax().y, 0);
    ItemTool::AddCoin(1001, false, nullptr);
    EXPECT_EQ(bar.BtnCoin->TextContent->GetText(), "12K")
        << "a silent grant leaves the display to its caller";
    bar.RefreshCoin(false);
    EXPECT_EQ(bar.BtnCoin->TextContent->GetText(), "14K");
    bar.InitCoinCom(100);
    EXPECT_EQ(StatusUtil::Coin(), 14100);
}

// PanelTestA is opened first and does not ask for the bar, so closing the panel above it must hide
// the bar again.
TEST_F(BarTest, APanelWithShowTopBarShowsTheBarAndClosingItHidesIt) {
    bar.InitNav();
    Tarvik::OpenPanel<PanelTestA>();
    Frames(2);
    EXPECT_FALSE(bar.Bar()->GetObject()->ActiveSelf());
    Tarvik::OpenPanel<PanelTestTopBar>(UILevel::PopUI);
    Frames(2);
    EXPECT_TRUE(bar.Bar()->GetObject()->ActiveSelf());
    Tarvik::ClosePanel<PanelTestTopBar>();
    // Half a second rather than two frames, to let the close run before the bar is checked.
    Step(0.5);
    EXPECT_FALSE(bar.Bar()->GetObject()->ActiveSelf());
}

TEST_F(BarTest, LendingTwiceReplaysTheShowAndReturningWithNoneMovesItBackWithoutAnimation) {
    bar.InitNav();
    BtnCoin* coin = bar.BtnCoin;
    auto* group = coin->GetComponent<engine::CanvasGroup>();
    bar.PopBtnBorrow(UIPanel::AnimationType::PanelPop);
    EXPECT_TRUE(bar.PopBtnBorriwing());
    EXPECT_EQ(coin->TextContent->GetFontSize(), 47);
    Step(0.5);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    bar.PopBtnBorrow(UIPanel::AnimationType::PanelPop);
    // No frame runs between the second lending and these checks, so the call itself must put the
    // button back at its start: transparent and PanelPopDrop below its resting place.
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0) << "the show starts again";
    EXPECT_FLOAT_EQ(coin->Transform().anchoredPosition.y, coin->RestingY() - BtnCoin::PanelPopDrop);
    Step(0.5);
    bar.PopBtnBack(UIPanel::AnimationType::None);
    EXPECT_FALSE(bar.PopBtnBorriwing());
    EXPECT_EQ(coin->GetObject()->Parent(), bar.Bar()->GetObject());
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    // A tween still running on the group would go on changing the alpha after the button is back.
    EXPECT_FALSE(engine::Tweens::IsTweeningTarget(group));
}

TEST_F(BarTest, HidingAfterAPopupEndsAtTheRestingYWithAlphaZero) {
    bar.InitNav();
    BtnCoin* coin = bar.BtnCoin;
    coin->PopAnim(false, UIPanel::AnimationType::PanelPop);
    Step(0.5);
    EXPECT_FLOAT_EQ(coin->Transform().anchoredPosition.y, coin->RestingY());
    EXPECT_FLOAT_EQ(coin->GetComponent<engine::CanvasGroup>()->GetAlpha(), 0);
    // The button is hidden by its alpha alone; its object stays active.
    EXPECT_TRUE(coin->GetObject()->ActiveSelf());
}

TEST_F(BarTest, TheGainLabelStartsOverFromTransparentOnASecondCall) {
    bar.InitNav();
    BtnCoin* coin = bar.BtnCoin;
    Frames(1);
    auto* label = coin->ImgToast->GetComponent<engine::CanvasGroup>();
    coin->PlayToast(5);
    Step(1.0);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 1);
    coin->PlayToast(7);
    // The second amount replaces the first: 7 is shown, not 12.
    EXPECT_EQ(coin->TextAddCoin->GetText(), "+ 7");
    Step(0.02);
    // The label was fully opaque just before the second call, so a low alpha this soon shows that
    // the fade began anew rather than carrying on.
    EXPECT_LT(label->GetAlpha(), 0.2f);
    Step(1.9);
    EXPECT_FLOAT_EQ(label->GetAlpha(), 0);
    EXPECT_FLOAT_EQ(coin->ImgToast->Transform().anchoredPosition.y, -51);
}

TEST_F(BarTest, IconButtonsLoadTheirSpritesOnceAndFlyingCoinsComeBackToThePool) {
    bar.InitNav();
    BtnIcon* btn = bar.Bar()->CreateBtnVC(BtnIcon::Type::Back, false);
    ASSERT_TRUE(btn);
    std::size_t loads = btn->SpriteLoads();
    // A type takes two sprite loads, so the count goes from 2 for Back, unchanged when Back is set
    // again, to 4 after Close.
    EXPECT_EQ(loads, 2u);
    btn->SetIconType(BtnIcon::Type::Back);
    EXPECT_EQ(btn->SpriteLoads(), loads) << "the same type reloads nothing";
    btn->SetIconType(BtnIcon::Type::Close);
    EXPECT_EQ(btn->SpriteLoads(), loads + 2);
    bar.Bar()->ShowNav({btn}, {}, true, "no_such_title");
    EXPECT_EQ(btn->GetObject()->Parent(), bar.Bar()->RTLeftBtnBg);
    // A title key without a text is shown as the key itself in capitals.
    EXPECT_EQ(bar.Bar()->TextTitle->GetText(), "NO_SUCH_TITLE");
    // ShowNav leaves the button locked at first; after 0.7 s it takes presses again.
    EXPECT_FALSE(btn->Btn->IsInteractable());
    Step(0.7);
    EXPECT_TRUE(btn->Btn->IsInteractable());

    GOCoin* coin = bar.BtnCoin->AllocateObjCoin();
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->GetObject()->Parent(), bar.BtnCoin->RTCoinParent);
    bar.BtnCoin->RecycleObjCoin(coin);
    EXPECT_EQ(coin->GetObject()->Parent(), Tarvik::Root()->RTPool);
    // The same pointer comes back, so the recycled coin is reused instead of a new one being made.
    EXPECT_EQ(bar.BtnCoin->AllocateObjCoin(), coin);
}
