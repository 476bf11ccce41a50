// The theme screen over the fixture tables: buying (and refusing to buy), the buy area per tab, the cells'
// states and taps, and the tabs.
#include "CaseNames.h"
#include "LogLines.h"
#include "ProgressionFixture.h"
#include "core/LanguageService.h"
#include "engine/resources/Resources.h"
#include "progression/PanelPopReward.h"
#include "progression/PanelPopTheme.h"
#include "progression/ThemeManager.h"

using ItemType = GEnum::ItemType;

// Each test prepares coins, owned lists and tables, opens the screen and then taps it as a player
// would. A tap on the buy button or a cell changes StatusUtil; the change message makes the screen
// rebuild its grid, so cells are looked up again after a change and not kept. Open throws away the
// sounds and messages of the opening itself, which lets later checks expect an empty list. Toasts
// are found through the log lines.
class ThemeScreenTest : public ScreenTest {
protected:
    PanelPopTheme* Open() {
        auto* screen = Tarvik::OpenPanel<PanelPopTheme>(UILevel::PopUI);
        // The grid gets a few frames to create its cells before a test looks for one.
        Frames(3);
        Sounds();
        messages.clear();
        return screen;
    }
    // The visible cell of the skin `id`, or null.
    CellTheme* Cell(PanelPopTheme* screen, std::int32_t id) {
        // A cell in the tree may have no data or be hidden, so both are checked before it counts
        // as visible.
        std::vector<CellTheme*> cells;
        screen->ThemeLoopAdapter->GetObject()->GetComponentsInChildren(cells);
        for (auto* c : cells)
            if (c->Data() && c->Data()->id == id && c->GetObject()->ActiveInHierarchy()) return c;
        return nullptr;
    }
    void Buy(PanelPopTheme* screen) {
        Tap(screen->BtnCoin->GetObject());
        Step(0.1);
    }
};

// The coins button is borrowed from the bar while the screen is open and must be given back on
// closing, which the last check proves.
TEST_F(ThemeScreenTest, OpensOnFramesWithTheTotalsAndTheBarsCoinsAboveIt) {
    auto* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->CurPageItemType(), ItemType::Theme_PhotoFrame);
    EXPECT_EQ(screen->ShownList().size(), 5u);
    EXPECT_EQ(screen->TextTotal->GetText(), "theme_total") << "the key shows while no language is loaded";
    EXPECT_TRUE(BarManager::Instance().PopBtnBorriwing());
    EXPECT_EQ(screen->BtnCoin->TextTitle->GetText(), "500");
    EXPECT_TRUE(Cell(screen, 0)) << "the grid shows its cells";
    Tap(screen->BtnClose->GetObject());
    Step(0.5);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopTheme>());
    EXPECT_FALSE(BarManager::Instance().PopBtnBorriwing());
}

// One coin below the price of 500, the nearest balance that must be refused. The log is opened
// after the screen, so it holds what the tap itself caused.
TEST_F(ThemeScreenTest, With499CoinsTheBuyShowsTheToastAndSpendsNothing) {
    StatusUtil::Coin(499);
    auto* screen = Open();
    LogLines log;
    Buy(screen);
    EXPECT_EQ(StatusUtil::Coin(), 499);
    EXPECT_EQ(log.With("toast_not_enough_coins").size(), 1u);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopReward>());
    EXPECT_TRUE(StatusUtil::GotPhotoFrameIdList().empty());
}

// The skin is drawn at random from frames 2 and 4, so the test reads the owned list instead of
// expecting a fixed id. The spending counter goes up by the same 500 that leaves the balance.
TEST_F(ThemeScreenTest, ABuySpendsFiveHundredOnASkinOfTheTabAndOffersTryNow) {
    StatusUtil::Coin(1500);
    auto* screen = Open();
    Buy(screen);
    EXPECT_EQ(StatusUtil::Coin(), 1000);
    EXPECT_EQ(StatusUtil::lt_currency_use(), 500);
    // Stops the test here if nothing was bought, because the first element is read below.
    ASSERT_EQ(StatusUtil::GotPhotoFrameIdList().size(), 1u);
    auto* popup = Tarvik::GetPanel<PanelPopReward>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Reward()->ItemType, ItemType::Theme_PhotoFrame);
    EXPECT_EQ(screen->TextTotal->GetText(), "theme_total");
    Tap(popup->BtnTryNow->GetObject());
    Step(0.3);
    EXPECT_EQ(StatusUtil::CurUsingPhotoFrameId(), StatusUtil::GotPhotoFrameIdList()[0]);
    EXPECT_EQ(Cell(screen, StatusUtil::CurUsingPhotoFrameId())->State(), CellTheme::CellState::Select)
        << "the change message rebuilt the grid";
}

TEST_F(ThemeScreenTest, BuyingTheLastBuyableSkinHidesTheBuyAreaOnThatTabOnly) {
    StatusUtil::Coin(1500);
    // Leaves frame 4 as the one buyable skin, so the random pick has a single outcome and the tab
    // is sold out after it.
    StatusUtil::GotPhotoFrameIdList({2});
    auto* screen = Open();
    ASSERT_TRUE(screen->ObjBottom->ActiveSelf());
    Buy(screen);
    EXPECT_EQ(StatusUtil::GotPhotoFrameIdList(), (StatusList{2, 4}));
    EXPECT_FALSE(screen->ObjBottom->ActiveSelf());
    EXPECT_FALSE(screen->ImgMask->ActiveSelf());
    // The reward popup lies over the screen, so it is closed before the tap on the tab.
    Tarvik::ClosePanel<PanelPopReward>();
    Step(0.3);
    Tap(screen->BtnBackground);
    EXPECT_TRUE(screen->ObjBottom->ActiveSelf()) << "boards can still be bought";
}

// The buy area still shows from before the change, so the tap gets through. The buyable list is
// looked at again before paying: the 1500 coins stay, no popup opens and the stale area goes away.
TEST_F(ThemeScreenTest, WhenOwnershipChangedUnseenTheBuySpendsNothingAndRefreshes) {
    StatusUtil::Coin(1500);
    auto* screen = Open();
    // A merge of the owned lists sends nothing the screen hears.
    StatusUtil::GotPhotoFrameIdList({2, 4});
    ASSERT_TRUE(screen->ObjBottom->ActiveSelf());
    Buy(screen);
    EXPECT_EQ(StatusUtil::Coin(), 1500);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopReward>());
    EXPECT_FALSE(screen->ObjBottom->ActiveSelf());
}

// On fresh data the default frame 0 is the current one, so its cell is already selected and a tap
// has nothing to change.
TEST_F(ThemeScreenTest, TappingTheCurrentSkinDoesNothingAndPlaysNoSound) {
    auto* screen = Open();
    CellTheme* current = Cell(screen, 0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->State(), CellTheme::CellState::Select);
    Tap(current->GetObject());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ThemeScreenTest, TappingAnOwnedSkinMakesItCurrent) {
    StatusUtil::GotBoardIdList({4});
    auto* screen = Open();
    Tap(screen->BtnBackground);
    Step(0.4);
    CellTheme* owned = Cell(screen, 4);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->State(), CellTheme::CellState::Unlock);
    // Drops what was sent before this point, so the next check sees the tap's own message and no
    // other.
    messages.clear();
    Tap(owned->GetObject());
    EXPECT_EQ(StatusUtil::CurUsingBoardId(), 4);
    EXPECT_EQ(messages, std::vector<std::string>{"board"});
    // The state is read from a new lookup, because the message has rebuilt the grid since the cell
    // was found.
    EXPECT_EQ(Cell(screen, 4)->State(), CellTheme::CellState::Select);
}

// Levels are stored counting from 0 and shown counting from 1, so the added frame with level 9
// reads "level 10", both on the cell and in the toast.
TEST_F(ThemeScreenTest, ALockedLevelRewardShowsTheLevelAsPlayersCountIt) {
    std::string texts;
    ASSERT_TRUE(engine::Resources::ReadFile(
        std::string(QUILBEX_SOURCE_DIR) + "/data/Template/LanguageTemplate.txt", texts));
    TemplateService::ParseTable(texts, TemplateService::Instance().lstLanguageTemplate);
    LanguageService::Instance().SystemLanguage = GLanguage::English;
    // Comes after the table is parsed and the language is set, since the texts are built from
    // both.
    LanguageService::Instance().InitText();
    // The list is emptied and parsed again with the extra row, before the screen opens and reads
    // it.
    TemplateService::Instance().lstPhotoframeskinTemplate.Clear();
    TemplateService::ParseTable(std::string(FixtureFrames) + "9|False|9|F9|ic_coin|ic_hint|9|k|0|True|True\n",
                                TemplateService::Instance().lstPhotoframeskinTemplate);
    auto* screen = Open();
    CellTheme* locked = Cell(screen, 9);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->State(), CellTheme::CellState::Lock);
    EXPECT_EQ(locked->TextLock->GetText(), "Unlocks at level 10");
    EXPECT_TRUE(locked->TextLock->GetObject()->Parent()->ActiveSelf());
    EXPECT_TRUE(locked->ImgLock->ActiveSelf());
    LogLines log;
    Tap(locked->GetObject());
    EXPECT_TRUE(Has(Sounds(), "click"));
    EXPECT_EQ(log.With("Unlocks at level 10").size(), 1u) << "the toast says it too";
}

// Frame 2 is bought and not earned at a level, so the cell hides its level label and the toast
// explains how to get it.
TEST_F(ThemeScreenTest, ALockedBuyableSkinSaysHowToGetIt) {
    auto* screen = Open();
    CellTheme* locked = Cell(screen, 2);
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->TextLock->GetObject()->Parent()->ActiveSelf());
    LogLines log;
    Tap(locked->GetObject());
    EXPECT_EQ(log.With("toast_unlock_theme").size(), 1u);
}

TEST_F(ThemeScreenTest, TheSameTabNeitherScrollsNorPlaysASound) {
    // Enough frames to scroll.
    std::string frames = FixtureFrames;
    // Adds twenty rows, ids 10 to 29, to the five available ones; the fixture's own rows would be
    // too few to scroll.
    for (int id = 10; id < 30; ++id)
        frames +=
            std::to_string(id) + "|False|-1|F|ic_coin|ic_hint|" + std::to_string(id) + "|k|500|True|True\n";
    TemplateService::Instance().lstPhotoframeskinTemplate.Clear();
    TemplateService::ParseTable(frames, TemplateService::Instance().lstPhotoframeskinTemplate);
    auto* screen = Open();
    screen->ThemeLoopAdapter->SetScrollOffset(300);
    // Makes sure the offset was really taken. If it had been clamped, the check after the tap
    // would prove nothing.
    ASSERT_FLOAT_EQ(screen->ThemeLoopAdapter->ScrollOffset(), 300);
    Tap(screen->BtnPhotoFrame);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FLOAT_EQ(screen->ThemeLoopAdapter->ScrollOffset(), 300);
    Tap(screen->BtnEfx);
    EXPECT_TRUE(Has(Sounds(), "click"));
    EXPECT_EQ(screen->CurPageItemType(), ItemType::Theme_Efx);
    EXPECT_EQ(screen->ShownList().size(), 3u);
    // Gives the marker time to slide under the new tab before its position is compared.
    Step(0.4);
    EXPECT_FLOAT_EQ(screen->ImgMoveBoard->Transform().anchoredPosition.x,
                    screen->BtnEfx->Transform().anchoredPosition.x);
    // Coming back gives neither the old 300 nor 0: the top position of the grid is one gap above
    // its first row.
    Tap(screen->BtnPhotoFrame);
    EXPECT_FLOAT_EQ(screen->ThemeLoopAdapter->ScrollOffset(), ThemeTypeLoopAdapter::Gap)
        << "another tab starts with its first row at the top";
}
