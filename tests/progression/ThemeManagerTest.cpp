// The theme manager over the fixture tables: available rows only, the reset of a vanished current skin, the
// buyable and random picks, the level rewards, the theme screen's list order and the sprite caches.
#include "CaseNames.h"
#include "ProgressionFixture.h"
#include "core/ScriptedRandom.h"
#include "progression/ThemeManager.h"

using ItemType = GEnum::ItemType;

namespace {
// The tests store owned and current skins through StatusUtil and then ask ThemeManager about the
// fixture tables. The first Instance call in a test is where a current skin without an available
// row is reset, so current ids must be stored before it. Owned lists are read when a question is
// asked and may change later. The messages list shows which changes were announced.
std::vector<std::int32_t> Ids(const std::vector<std::shared_ptr<ThemeData>>& list) {
    std::vector<std::int32_t> ids;
    for (const auto& d : list) ids.push_back(d->id);
    return ids;
}
}  // namespace

// The count of rows left includes the default skin. For boards it is 6: ids 0, 1, 2, 4, 5 and 6,
// with 3 unavailable.
struct VanishedCase {
    const char* name;
    ItemType kind;
    std::int32_t unavailableId;
    const char* message;
    std::int32_t rowsLeft;
};

class ThemeVanished : public ProgressionTest, public ::testing::WithParamInterface<VanishedCase> {};

TEST_P(ThemeVanished, AnUnavailableRowIsAbsentEverywhereAndACurrentOneResetsToZeroWithItsMessage) {
    const auto& c = GetParam();
    if (c.kind == ItemType::Theme_Background) StatusUtil::CurUsingBoardId(c.unavailableId);
    if (c.kind == ItemType::Theme_PhotoFrame) StatusUtil::CurUsingPhotoFrameId(c.unavailableId);
    if (c.kind == ItemType::Theme_Efx) StatusUtil::CurUsingEfxId(c.unavailableId);
    auto& themes = ThemeManager::Instance();
    // Comparing the whole list also proves that the other two kinds, which were at 0 already, sent
    // nothing.
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    // Ids are not negative, so a sum of 0 means that all three are 0, whichever kind the case has
    // set.
    EXPECT_EQ(
        StatusUtil::CurUsingBoardId() + StatusUtil::CurUsingPhotoFrameId() + StatusUtil::CurUsingEfxId(), 0);
    for (auto id : Ids(themes.GetDataByPageIndex(c.kind))) EXPECT_NE(id, c.unavailableId);
    for (auto id : themes.GetUngetThemeListByBuy(c.kind)) EXPECT_NE(id, c.unavailableId);
    EXPECT_EQ(themes.GetThemeCount(c.kind), c.rowsLeft);
    ThemeManager::Instance();
    EXPECT_EQ(messages.size(), 1u) << "the reset runs once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThemeVanished,
                         ::testing::Values(VanishedCase{"board", ItemType::Theme_Background, 3, "board", 6},
                                           VanishedCase{"frame", ItemType::Theme_PhotoFrame, 3, "frame", 5},
                                           VanishedCase{"effect", ItemType::Theme_Efx, 2, "efx", 3}),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

// The counterpart of the test above: a current id that still has its row passes the first Instance
// call unchanged and without a message.
TEST_F(ProgressionTest, CurrentSkinsThatStillHaveRowsAreKeptSilently) {
    StatusUtil::CurUsingBoardId(4);
    StatusUtil::CurUsingPhotoFrameId(2);
    ThemeManager::Instance();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(StatusUtil::CurUsingBoardId(), 4);
    EXPECT_EQ(ThemeManager::Instance().GetCurUsingBoardColorType(), 1);
    EXPECT_TRUE(ThemeManager::Instance().IsShowPhotoShadow());
}

TEST_F(ProgressionTest, WithNoFrameLeftTheBoardsAreBuyableAndWithNoneLeftThePickIsNull) {
    auto& themes = ThemeManager::Instance();
    EXPECT_EQ(themes.GetUngetThemeListByBuy(ItemType::Theme_PhotoFrame), (std::vector<std::int32_t>{2, 4}));
    // Owned in the reverse of table order, and set after the manager exists: neither matters to
    // what is buyable.
    StatusUtil::GotPhotoFrameIdList({4, 2});
    EXPECT_FALSE(themes.IsExistUngetThemeByBuy(ItemType::Theme_PhotoFrame));
    EXPECT_TRUE(themes.IsExistUngetThemeByBuy());
    EXPECT_EQ(themes.GetRandomTheme(ItemType::Theme_PhotoFrame), nullptr);
    StatusUtil::GotBoardIdList({2, 4});
    // Asked without a kind, the manager looks at frames and boards. Effects do not count, as the
    // next test can still draw one from the same tables.
    EXPECT_FALSE(themes.IsExistUngetThemeByBuy());
    EXPECT_EQ(themes.GetRandomTheme(ItemType::Theme_Background), nullptr);
    // A type that is no skin has no list to draw from and gives null as well.
    EXPECT_EQ(themes.GetRandomTheme(ItemType::Coin), nullptr);
}

// The scripted 1 is a position, so it picks the second buyable effect, which has id 3. Were the
// draw taken as an id, the result would be "1".
TEST_F(ProgressionTest, TheRandomPickDrawsAPositionInTheBuyableList) {
    auto random = std::make_shared<ScriptedRandom>(std::deque<int>{1});
    RandomSource::SetShared(random);
    auto pick = ThemeManager::Instance().GetRandomTheme(ItemType::Theme_Efx);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->ItemType, ItemType::Theme_Efx);
    EXPECT_EQ(pick->ItemParam, "3");
    // Exactly one draw is made, with the bounds 0 and 2; a second one would also run past the
    // script.
    EXPECT_EQ(random->asked, (std::vector<std::pair<int, int>>{{0, 2}}));
}

struct LevelRewardCase {
    const char* name;
    std::int32_t level;
    StatusList ownedFrames, ownedBoards;
    ItemType type;  // None: no reward
    const char* id;
};

class LevelReward : public ProgressionTest, public ::testing::WithParamInterface<LevelRewardCase> {};

// The level's frame is tried first; if it is owned or unavailable, the level's board is tried, and
// if that is owned too the result is null.
TEST_P(LevelReward, TheFrameElseTheBoardElseNone) {
    const auto& c = GetParam();
    StatusUtil::GotPhotoFrameIdList(c.ownedFrames);
    StatusUtil::GotBoardIdList(c.ownedBoards);
    auto reward = ThemeManager::Instance().GetPhotoFrameRewardByLevel(c.level);
    if (c.type == ItemType::None) {
        EXPECT_EQ(reward, nullptr);
        return;
    }
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->ItemType, c.type);
    EXPECT_EQ(reward->ItemParam, c.id);
}

// Level 4 has frame 1 and board 1, and the first three cases use them up one by one. At level 7
// the frame is unavailable, so board 5 is given although no frame is owned.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelReward,
    ::testing::Values(
        LevelRewardCase{"the frame", 4, {}, {}, ItemType::Theme_PhotoFrame, "1"},
        LevelRewardCase{"frame owned the board", 4, {1}, {}, ItemType::Theme_Background, "1"},
        LevelRewardCase{"both owned none", 4, {1}, {1}, ItemType::None, ""},
        LevelRewardCase{"unavailable frame the board", 7, {}, {}, ItemType::Theme_Background, "5"},
        LevelRewardCase{"a level without skins", 5, {}, {}, ItemType::None, ""},
        LevelRewardCase{"frame first when both are rewards", 8, {}, {}, ItemType::Theme_PhotoFrame, "5"}),
    [](const auto& info) { return testsupport::TestName(info.param.name); });

// Board 4 was acquired before board 1, so it comes first in spite of its higher id. The result is
// default 0, owned 4 and 1, then 2, 5 and 6 as in the table; 3 is unavailable.
TEST_F(ProgressionTest, TheListPutsDefaultsFirstThenOwnedInOrderAcquiredThenTheRestInTableOrder) {
    StatusUtil::GotBoardIdList({4, 1});
    StatusUtil::CurUsingBoardId(1);
    auto list = ThemeManager::Instance().GetDataByPageIndex(ItemType::Theme_Background);
    EXPECT_EQ(Ids(list), (std::vector<std::int32_t>{0, 4, 1, 2, 5, 6}));
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[0]->IsGot);
    // The default counts as owned without being in the stored list, so its acquired index is -1
    // and the real ones start at 0.
    EXPECT_EQ(list[0]->GotIndex, -1);
    EXPECT_EQ(list[1]->GotIndex, 0);
    EXPECT_TRUE(list[2]->IsChoose);
    EXPECT_EQ(list[2]->UnlockByLevelParam, 4);
    EXPECT_FALSE(list[3]->IsGot);
    EXPECT_EQ(list[3]->SkinName, "B2");
    EXPECT_EQ(list[0]->CurItemType, ItemType::Theme_Background);
    EXPECT_TRUE(list[0]->ImgContent);
    EXPECT_TRUE(ThemeManager::Instance().GetDataByPageIndex(ItemType::Coin).empty());
    // The default is counted too: 0, 4 and 1 make three.
    EXPECT_EQ(ThemeManager::Instance().GetUnlockThemeCount(ItemType::Theme_Background), 3);
}

// A full picture and a thumbnail of the same id are separate entries. The list needs six
// thumbnails and that of board 0 is already held, so the first build adds five and the second
// none.
TEST_F(ProgressionTest, EachSpriteIsLoadedOncePerIdAndKind) {
    auto& themes = ThemeManager::Instance();
    auto full = themes.GetBoardSprite(0, false);
    auto thumb = themes.GetBoardSprite(0, true);
    ASSERT_TRUE(full && thumb);
    EXPECT_NE(full, thumb);
    std::size_t held = themes.LoadedSpriteCount();
    themes.GetDataByPageIndex(ItemType::Theme_Background);
    std::size_t afterList = themes.LoadedSpriteCount();
    themes.GetDataByPageIndex(ItemType::Theme_Background);
    EXPECT_EQ(themes.GetBoardSprite(0, false), full);
    EXPECT_EQ(themes.GetCurUsingBoardSprite(), full);
    EXPECT_EQ(themes.LoadedSpriteCount(), afterList) << "a rebuild reuses the thumbnails";
    EXPECT_EQ(afterList, held + 5) << "one per other thumbnail";
    EXPECT_EQ(themes.GetBoardSprite(3, true), nullptr) << "an unavailable row has no sprite";
}

// Ownership is neither checked nor granted by the setters, so a caller that must not hand out an
// unowned skin has to check first.
TEST_F(ProgressionTest, SettingACurrentSkinStoresItSendsItsMessageAndNeedsNoOwnership) {
    auto& themes = ThemeManager::Instance();
    themes.SetCurUsingPhotoFrameId(4);
    themes.SetCurUsingEfxId(3);
    EXPECT_EQ(themes.GetCurUsingPhotoFrameId(), 4);
    EXPECT_EQ(themes.GetCurUsingEfxId(), 3);
    EXPECT_EQ(messages, (std::vector<std::string>{"frame", "efx"}));
    EXPECT_FALSE(themes.IsGotPhotoFrameById(4));
    EXPECT_TRUE(themes.IsGotPhotoFrameById(0));
}
