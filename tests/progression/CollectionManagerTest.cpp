// The collection table and its unlock rules: the first unlock, draws among the locked ones, the new marks and
// the box progress.
#include <gtest/gtest.h>

#include "RewardRulesFixture.h"
#include "core/GEvent.h"
#include "engine/event/EventBus.h"

namespace {

// Counts the refresh events sent during a test, so that the tests can also prove that none was
// sent.
class CollectionManagerTest : public RewardRulesTest {
protected:
    CollectionManagerTest() {
        _sub = engine::EventBus::Global().Subscribe<GEvent_Refresh_Collection>(
            [this](const GEvent_Refresh_Collection&) { ++refreshes; });
    }
    // The handler captures this fixture and the event bus is global, so the subscription has to
    // end before the fixture does.
    ~CollectionManagerTest() override { engine::EventBus::Global().Unsubscribe(_sub); }
    CollectionManager& Collections() { return CollectionManager::Instance(); }
    int refreshes = 0;

private:
    engine::SubscriptionId _sub;
};

// Walking the table must meet the ids 0 to 19 in order, each with the picture name of the same
// number.
TEST_F(CollectionManagerTest, TheTableHoldsTwentyCollectionsNumberedByPosition) {
    const auto& dic = Collections().TotalCollectionsDic();
    ASSERT_EQ(dic.size(), 20u);
    int n = 0;
    for (const auto& [id, data] : dic) {
        EXPECT_EQ(id, n);
        EXPECT_EQ(data->ImgName, "img_collection_" + std::to_string(n));
        ++n;
    }
}

// No draws are scripted, since the first collection is fixed. The unlock also marks it as new and
// sends one refresh.
TEST_F(CollectionManagerTest, TheFirstUnlockIsCollectionZeroWithoutADraw) {
    Script({});
    auto got = Collections().UnlockRadomCollection();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ID, 0);
    EXPECT_EQ(StatusUtil::UnlockCollectionID(), (StatusList{0}));
    EXPECT_EQ(StatusUtil::NewUnlockCollectionList(), (StatusList{0}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Events("collection_get"), (std::vector<std::string>{"collection_get {\"level\":-1}"}));
}

// Of 20 collections 3 are unlocked, so the draw is over 17 with the upper bound left out. A draw
// of 2 picks the third locked one, which is 4, and its id is appended to the list instead of being
// sorted in.
TEST_F(CollectionManagerTest, LaterUnlocksDrawAmongTheLockedInAscendingOrder) {
    StatusUtil::UnlockCollectionID({0, 2, 5});
    auto random = Script({2});
    auto got = Collections().UnlockRadomCollection();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ID, 4) << "locked: 1, 3, 4, 6 ...";
    EXPECT_EQ(random->asked, (std::vector<std::pair<int, int>>{{0, 17}}));
    EXPECT_EQ(StatusUtil::UnlockCollectionID(), (StatusList{0, 2, 5, 4}));
}

// The count of 0 covers both calls: neither unlocking everything nor the draw that finds nothing
// sends a refresh.
TEST_F(CollectionManagerTest, NothingIsUnlockedOnceAllAre) {
    Collections().UnlockAllCollection();
    EXPECT_TRUE(StatusUtil::NewUnlockCollectionList().empty()) << "the test unlock leaves the new marks";
    EXPECT_FALSE(Collections().UnlockRadomCollection());
    EXPECT_EQ(refreshes, 0);
}

// Viewing 1 removes it from the new list and sends one refresh; viewing it again finds no mark and
// sends nothing.
TEST_F(CollectionManagerTest, OnlyTheFirstViewingOfANewCollectionClearsItsMark) {
    StatusUtil::UnlockCollectionID({0, 1});
    StatusUtil::NewUnlockCollectionList({1});
    EXPECT_TRUE(CollectionManager::HaveCollectionUnseen());
    Collections().ShowDetial(0);
    EXPECT_EQ(refreshes, 0) << "a cell that is not new sends nothing";
    Collections().ShowDetial(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(CollectionManager::HaveCollectionUnseen());
    Collections().ShowDetial(1);
    EXPECT_EQ(refreshes, 1);
}

// The need depends on whether anything is unlocked: 1 with an empty list, 3 with one entry.
// Progress is a whole percentage rounded down, so 2 of 3 gives 66.
TEST_F(CollectionManagerTest, TheBoxNeedsOneLevelFirstThenThree) {
    EXPECT_EQ(CollectionManager::NeedCompleteCount(), 1);
    StatusUtil::UnlockCollectionID({0});
    EXPECT_EQ(CollectionManager::NeedCompleteCount(), 3);
    StatusUtil::CompletedSideLevelProgress(2);
    EXPECT_EQ(CollectionManager::GetBoxProgress(), 66);
}

}  // namespace
