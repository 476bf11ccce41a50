// The album and a collection's page: rows of three, the box progress, the new marks.
#include <gtest/gtest.h>

#include "RewardScreenFixture.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "progression/CellCollection.h"
#include "progression/PanelCollection.h"
#include "progression/PanelCollectionInfo.h"

namespace {

class CollectionScreensTest : public RewardScreenTest {};

// Seven unlocked collections fill two rows and leave one cell over. Only the last is in the new
// list, so the first and last cells show both states of the mark. The box text sets the 2
// completed levels against the 3 needed.
TEST_F(CollectionScreensTest, SevenCollectionsMakeRowsOfThreeThreeAndOne) {
    OpenFirstLevel();
    StatusUtil::UnlockCollectionID({0, 1, 2, 3, 4, 5, 6});
    StatusUtil::NewUnlockCollectionList({6});
    StatusUtil::CompletedSideLevelProgress(2);
    auto* album = Tarvik::OpenPanel<PanelCollection>(UILevel::Panel);
    ASSERT_TRUE(album);
    Frames(2);
    std::vector<std::size_t> rows;
    for (auto* row : album->Rows()) rows.push_back(row->ChildCount());
    EXPECT_EQ(rows, (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(TextOf(album, "ImgBoxBar/TextGiftBoxProgress"), "2/3");
    auto* content = Find(album, "ScrollView/Viewport/Content");
    EXPECT_EQ(content->Child(content->ChildCount() - 1)->Name(), "ImgBottom")
        << "rows go before the last child";
    ASSERT_EQ(album->Cells().size(), 7u);
    EXPECT_FALSE(album->Cells()[0]->IsNew());
    EXPECT_TRUE(album->Cells()[6]->IsNew());
    EXPECT_TRUE(album->Cells()[6]->RedDot->ActiveSelf());
}

// The album's cells follow the unlocked collections, so index 1 is collection 3 here and not
// collection 1.
TEST_F(CollectionScreensTest, OpeningANewCellClearsItsMarkAndShowsItsPage) {
    OpenFirstLevel();
    StatusUtil::UnlockCollectionID({0, 3});
    StatusUtil::NewUnlockCollectionList({3});
    int refreshes = 0;
    // The handler refers to the local counter, so the subscription must not outlive this test.
    auto sub = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Refresh_Collection>(
        [&](const GEvent_Refresh_Collection&) { ++refreshes; }));
    auto* album = Tarvik::OpenPanel<PanelCollection>(UILevel::Panel);
    ASSERT_TRUE(album);
    Frames(2);
    album->Cells()[0]->OnClick();
    EXPECT_EQ(refreshes, 0) << "a cell that is not new sends nothing";
    // Closes the page opened by the first cell, so that the panel found further down comes from
    // the second click.
    Tarvik::ClosePanel<PanelCollectionInfo>();
    Frames(2);
    album->Cells()[1]->OnClick();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(album->Cells()[1]->IsNew());
    auto* info = Tarvik::GetPanel<PanelCollectionInfo>();
    ASSERT_TRUE(info);
    Step(0.6);
    EXPECT_EQ(TextOf(info, "ImgBg/TextName"), "Old Camera");
    EXPECT_EQ(TextOf(info, "ImgBg/TextDes"), "Every photo it took keeps a little secret.");
    info->OnBtnClose();
    // Waits for the page to go, because closing need not be complete when the call returns.
    EXPECT_TRUE(PumpUntil([] { return !Tarvik::GetPanel<PanelCollectionInfo>(); }, 2));
}

// The game panel is already open while the unlocks change, so its button has to appear in place,
// without the panel being opened again.
TEST_F(CollectionScreensTest, TheAlbumButtonFollowsTheUnlocksAndTheNewMarks) {
    OpenSecondLevel();
    auto* game = Tarvik::GetPanel<PanelGame>();
    EXPECT_FALSE(Shown(game, "RTBtnBg/BtnCollection")) << "nothing unlocked yet";
    StatusUtil::UnlockCollectionID({0});
    StatusUtil::NewUnlockCollectionList({0});
    // Writing the lists directly sends no refresh, unlike an unlock through the manager, so the
    // test sends the event itself.
    engine::EventBus::Global().Send(GEvent_Refresh_Collection{});
    EXPECT_TRUE(Shown(game, "RTBtnBg/BtnCollection"));
    EXPECT_TRUE(Shown(game, "RTBtnBg/BtnCollection/ImgRedDot"));
    Tap(game, "RTBtnBg/BtnCollection");
    EXPECT_TRUE(Tarvik::GetPanel<PanelCollection>());
}

}  // namespace
