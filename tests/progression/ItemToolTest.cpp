// The item tool: spending, silent grants, and the messages and callback around an animated grant.
#include "CaseNames.h"
#include "LogLines.h"
#include "ProgressionFixture.h"
#include "online/UserInfoManager.h"
#include "progression/PanelPopRewardData.h"
#include "progression/ThemeManager.h"

using ItemType = GEnum::ItemType;

// One row of the spend table: what is held, what is asked for, and what must be true afterwards.
// The last field counts coins alone, so spending 500 coins expects 500 there while spending 2
// hints expects 0.
struct SpendCase {
    const char* name;
    ItemType type;
    std::int32_t balance;
    std::int32_t spend;
    bool spent;
    std::int32_t left;
    std::int32_t lifetimeSpend;
};

class ItemSpend : public ProgressionTest, public ::testing::WithParamInterface<SpendCase> {
protected:
    // Kinds other than these three are ignored, so the skin row runs with no balance set and must
    // read back 0.
    static void SetBalance(ItemType type, std::int32_t n) {
        if (type == ItemType::Coin) StatusUtil::Coin(n);
        if (type == ItemType::Hint) StatusUtil::Hint(n);
        if (type == ItemType::Preview) StatusUtil::Preview(n);
    }
};

// A refused spend must leave everything as it was: asking for 501 of 500 coins returns false,
// keeps 500, adds nothing to the lifetime total and sends no message. The row with -100 is refused
// too, since subtracting it would raise the balance to 600.
TEST_P(ItemSpend, SpendsOnlyWhatIsHeldAndCountsCoinsSpent) {
    const auto& c = GetParam();
    SetBalance(c.type, c.balance);
    EXPECT_EQ(ItemTool::UseItemCount(c.type, c.spend), c.spent);
    EXPECT_EQ(ItemTool::GetItemCount(c.type), c.left);
    EXPECT_EQ(StatusUtil::lt_currency_use(), c.lifetimeSpend);
    // The count is exact, so setting the balance above must not send an update of its own.
    EXPECT_EQ(messages.size(), c.spent ? 1u : 0u) << "one update when spent, none otherwise";
}

INSTANTIATE_TEST_SUITE_P(
    Spends, ItemSpend,
    ::testing::Values(SpendCase{"coins exact balance", ItemType::Coin, 500, 500, true, 0, 500},
                      SpendCase{"coins one more", ItemType::Coin, 500, 501, false, 500, 0},
                      SpendCase{"coins negative", ItemType::Coin, 500, -100, false, 500, 0},
                      SpendCase{"hints exact balance", ItemType::Hint, 2, 2, true, 0, 0},
                      SpendCase{"hints one more", ItemType::Hint, 2, 3, false, 2, 0},
                      SpendCase{"previews exact balance", ItemType::Preview, 1, 1, true, 0, 0},
                      SpendCase{"previews one more", ItemType::Preview, 1, 2, false, 1, 0},
                      SpendCase{"a skin kind", ItemType::Theme_Background, 0, 0, false, 0, 0}),
    [](const auto& info) { return testsupport::TestName(info.param.name); });

// Two spends of 100 show that the lifetime figure adds up (200) while the currency count follows
// the balance: 300 - 200 = 100.
TEST_F(ProgressionTest, SpendingCoinsAndHintsReachesTheStatistics) {
    StatusUtil::Coin(300);
    StatusUtil::Hint(1);
    ASSERT_TRUE(ItemTool::UseItemCount(ItemType::Coin, 100));
    ASSERT_TRUE(ItemTool::UseItemCount(ItemType::Coin, 100));
    ASSERT_TRUE(ItemTool::UseItemCount(ItemType::Hint, 1));
    const auto& stats = UserInfoManager::Instance().Data();
    EXPECT_EQ(stats.lt_currency_use, 200);
    EXPECT_EQ(stats.currency_count, 100);
    EXPECT_EQ(stats.hint_use, 1);
    // Reads the saved text as well, so a total that changed in memory but was not stored fails
    // here.
    EXPECT_NE(StatusUtil::UserInfoData().find("\"lt_currency_use\":200"), std::string::npos);
}

// The param is text, as a reward item carries it: an amount for coins, hints and previews, and a
// skin id for a board. The numbers after it are the totals expected after the grant.
struct GrantCase {
    const char* name;
    ItemType type;
    const char* param;
    std::int32_t coins, hints, previews;
    std::vector<std::int32_t> boards;
};

class SilentGrant : public ProgressionTest, public ::testing::WithParamInterface<GrantCase> {
protected:
    // Zeroed so that the totals in the table equal the granted amounts, whatever a new save starts
    // with. Coins are not set here, so the rows rely on a new save holding 0 of them.
    SilentGrant() {
        StatusUtil::Hint(0);
        StatusUtil::Preview(0);
    }
};

// The false argument asks for a grant without animation. The callback passed with it must stay
// unused, so a caller cannot wait on it after a silent grant.
TEST_P(SilentGrant, AddsAtOnceOpensNothingAndNeverCallsBack) {
    const auto& c = GetParam();
    bool opened = false, called = false;
    // Captures locals by reference, which is fine because the base fixture's destructor clears the
    // opener before another test runs.
    ItemTool::SetRewardPopupOpener([&](auto) -> UIPanel* {
        opened = true;
        return nullptr;
    });
    ItemTool::AddItem(Item(c.type, c.param), false, [&] { called = true; });
    EXPECT_EQ(StatusUtil::Coin(), c.coins);
    EXPECT_EQ(StatusUtil::Hint(), c.hints);
    EXPECT_EQ(StatusUtil::Preview(), c.previews);
    EXPECT_EQ(StatusUtil::GotBoardIdList(), c.boards);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(called);
    // Holds for the "3x" row too: the text is not read as 3, no coins are added, and the update is
    // still sent.
    EXPECT_EQ(messages, std::vector<std::string>{"update"});
}

INSTANTIATE_TEST_SUITE_P(
    Grants, SilentGrant,
    ::testing::Values(GrantCase{"coins", ItemType::Coin, "35", 35, 0, 0, {}},
                      GrantCase{"hints", ItemType::Hint, "2", 0, 2, 0, {}},
                      GrantCase{"previews", ItemType::Preview, "1", 0, 0, 1, {}},
                      GrantCase{"a board", ItemType::Theme_Background, "2", 0, 0, 0, {2}},
                      GrantCase{"a count that is no number", ItemType::Coin, "3x", 0, 0, 0, {}}),
    [](const auto& info) { return testsupport::TestName(info.param.name); });

// A stand-in popup that the test closes.
class AnimatedGrant : public ProgressionTest {
protected:
    // The opener writes "open" into the same list as the bus messages, so one comparison checks
    // the order of both. It returns a real panel because the end of the grant hangs on that panel
    // closing.
    AnimatedGrant() {
        ItemTool::SetRewardPopupOpener([this](std::shared_ptr<PanelPopRewardData> data) -> UIPanel* {
            opened.push_back(data);
            messages.push_back("open");
            return Tarvik::OpenPanel<PanelTestA>(UILevel::PopUI, data);
        });
    }
    // The step lets the close run to its end, so tests can check the completion right after this
    // call.
    void ClosePopup() {
        Tarvik::ClosePanel<PanelTestA>();
        Step(0.5);
    }
    std::vector<std::shared_ptr<PanelPopRewardData>> opened;
    int completions = 0;
};

// The coin display must be back before the caller's code runs, so "coin shown" comes before
// "complete". The callback writes to the shared list to make that order visible.
TEST_F(AnimatedGrant, HidesTheCoinsOpensThePopupAndAfterItClosesShowsThemThenCallsBackOnce) {
    StatusUtil::Hint(0);
    auto item = Item(ItemType::Hint, "1");
    ItemTool::AddItem(item, true, [&] {
        ++completions;
        messages.push_back("complete");
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->RewardItem, item);
    EXPECT_TRUE(opened[0]->IsShowKorvelAni);
    EXPECT_EQ(StatusUtil::Hint(), 0) << "the popup grants the hint itself";
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "open"}));
    ClosePopup();
    // A second close must not run the callback again; the count below stays 1.
    ClosePopup();
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "open", "coin shown", "complete"}));
    EXPECT_EQ(completions, 1);
}

// Both grants open the same panel type, so a single close has to finish both, in the order they
// were asked for.
TEST_F(AnimatedGrant, ASecondGrantWhileThePopupIsOpenCompletesBothWhenItCloses) {
    std::vector<std::string> done;
    ItemTool::AddItem(Item(ItemType::Hint, "1"), true, [&] { done.push_back("first"); });
    ItemTool::AddItem(Item(ItemType::Hint, "2"), true, [&] { done.push_back("second"); });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(done.empty());
    ClosePopup();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}

// No close is needed here: 1 + 2 previews are there and the callback has run by the time
// AddPreview returns.
TEST_F(AnimatedGrant, PreviewsAreAddedAtOnceWithoutThePopupThatCannotShowThem) {
    StatusUtil::Preview(1);
    ItemTool::AddPreview(2, true, [&] { ++completions; });
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(StatusUtil::Preview(), 3);
    EXPECT_EQ(completions, 1);
}

// Ownership is read inside the opener, because a check after AddItem returns could not tell which
// came first.
TEST_F(AnimatedGrant, ASkinIsOwnedBeforeThePopupShows) {
    bool ownedAtOpen = false;
    ItemTool::SetRewardPopupOpener([&](auto data) -> UIPanel* {
        ownedAtOpen = StatusUtil::GotPhotoFrameIdList() == StatusList{4};
        return Tarvik::OpenPanel<PanelTestA>(UILevel::PopUI, data);
    });
    ItemTool::AddItem(Item(ItemType::Theme_PhotoFrame, "4"), true);
    EXPECT_TRUE(ownedAtOpen);
    EXPECT_EQ(StatusUtil::CurUsingPhotoFrameId(), 0) << "owned, not current";
}

// The list keeps its order and gains no second 2. The update goes out before the coins are hidden,
// as the skin is handled ahead of the popup.
TEST_F(AnimatedGrant, AnOwnedSkinGrantedAgainLeavesTheListSendsTheUpdateAndStillOpens) {
    StatusUtil::GotBoardIdList({4, 2});
    ItemTool::AddItem(Item(ItemType::Theme_Background, "2"), true);
    EXPECT_EQ(StatusUtil::GotBoardIdList(), (StatusList{4, 2}));
    EXPECT_EQ(messages, (std::vector<std::string>{"update", "coin hidden", "open"}));
}

class CoinGrantBelowOne : public AnimatedGrant, public ::testing::WithParamInterface<const char*> {};

// Hidden and shown come as a pair even though nothing opens, otherwise the coin display would stay
// hidden. No update is sent because the balance stays 10; adding "-5" would have left 5.
TEST_P(CoinGrantBelowOne, OpensNoPopupSendsBothMessagesAndCallsBackAtOnce) {
    StatusUtil::Coin(10);
    ItemTool::AddItem(Item(ItemType::Coin, GetParam()), true, [&] {
        ++completions;
        messages.push_back("complete");
    });
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "coin shown", "complete"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(StatusUtil::Coin(), 10);
}

INSTANTIATE_TEST_SUITE_P(Counts, CoinGrantBelowOne, ::testing::Values("0", "-5", "none"),
                         [](const auto& info) { return testsupport::TestName(info.param); });

// With a popup the granting is left to it; when the opener returns null the tool must add the 5
// coins itself, between hiding and showing the display, and still run the callback.
TEST_F(AnimatedGrant, APopupThatCannotOpenStillCompletesTheGrant) {
    ItemTool::SetRewardPopupOpener([](auto) -> UIPanel* { return nullptr; });
    LogLines log;
    const auto before = StatusUtil::Coin();
    ItemTool::AddCoin(5, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(StatusUtil::Coin(), before + 5) << "the coins are granted without the popup";
    EXPECT_EQ(messages, (std::vector<std::string>{"coin hidden", "update", "coin shown"}));
    EXPECT_EQ(log.With("did not open").size(), 1u);
}

// Unlike a popup that fails to open, a null item does not run the callback, so a caller waiting
// for it gets no answer.
TEST_F(ProgressionTest, AGrantWithoutAnItemLogsAndChangesNothing) {
    LogLines log;
    bool called = false;
    ItemTool::AddItem(nullptr, true, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(log.With("without an item").size(), 1u);
}
