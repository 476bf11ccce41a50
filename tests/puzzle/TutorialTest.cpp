// The tutorials and the side-level set-up on the board: the first-level hand, the hidden tiles of a side
// level, and the states of the side-level tutorial.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "BoardFixture.h"
#include "CaseNames.h"
#include "core/RandomSource.h"

namespace {

// Plays the tutorials on an opened board and reads back where the guide hand stands, which tiles
// are grey or movable, and which state was stored. The fixture gives the screen a hand object.
// OpenSide stores the side-level status before it opens the board, and OpenSideTutorial adds the
// hidden tiles and the guide on top. The state cases each run one action from that common start
// and compare the stored state, the guide state and the number of movable tiles. Distances are
// taken in the x-y plane, so a difference in depth does not count.
float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class TutorialTest : public BoardFixture {
public:
    // The board, for the case tables.
    GameManager& Manager() { return Board(); }

protected:
    TutorialTest() { screen.hand = screen.board->CreateChild("imgguidehand"); }
    // One test installs its own seeded generator in the shared source. Without this reset, later
    // tests in the same process would go on drawing from it.
    ~TutorialTest() override { RandomSource::ResetForTests(); }
    // The mode and both indices are stored first, so the board opens as a side level. A failed
    // ASSERT_TRUE here only leaves this helper; the calling test runs on.
    void OpenSide(std::int64_t index, std::int64_t highest) {
        StatusUtil::CurrentGameMode(1);
        StatusUtil::CurrentSpecialLevelIndex(index);
        StatusUtil::HighestSpecialLevelIndex(highest);
        ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 100}));
    }
    // The side-level tutorial in its hidden-tile stage, as the mask tap leaves it.
    void OpenSideTutorial() {
        // The order matters: the board must be open before tiles are hidden, and the guide must be
        // at Heart before the refresh, because a refresh with the guide at None changes nothing.
        // The result is stored state 0 with the guide still at Heart; callers reach the hidden
        // stage with RefreshSideGuideState(-1).
        OpenSide(0, 0);
        Board().HideSideTiles(nullptr, 2, true);
        Board().GuideState = GEnum::GuideState::Heart;
        Board().RefreshSideGuideState(0);
    }
    // World positions in TileList order, so two snapshots can be compared index by index.
    std::vector<engine::Vector3> Positions() {
        std::vector<engine::Vector3> out;
        for (Tile* t : Board().TileList()) out.push_back(t->Transform().Position());
        return out;
    }
};

TEST_F(TutorialTest, TheFirstLevelHandShowsTileThreeGoingFromSlotTwoToSlotThree) {
    StatusUtil::HighestNormalLevelIndex(0);
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    Board().GuideState = GEnum::GuideState::Base;
    Board().RefreshGuideAnimatoin();
    ASSERT_TRUE(screen.hand->ActiveSelf());
    // Tile 3 sits in slot 2 and tile 2 in slot 3 in the fixed deal.
    const engine::Vector3 slot2 = TileAt(3).Transform().Position();
    const engine::Vector3 slot3 = TileAt(2).Transform().Position();
    // No time has been stepped yet, so the hand must still be at the start of its path.
    EXPECT_LT(Distance(screen.hand->Transform().Position(), slot2), 1);
    Step(0.5);
    engine::Vector3 half{(slot2.x + slot3.x) / 2, (slot2.y + slot3.y) / 2, 0};
    EXPECT_LT(Distance(screen.hand->Transform().Position(), half), 3);
    // 0.5 + 0.45 = 0.95 s into a one-second pass leaves about 5% of the span to go, inside the 8%
    // allowed.
    Step(0.45);
    const float span = Distance(slot2, slot3);
    EXPECT_LT(Distance(screen.hand->Transform().Position(), slot3), span * 0.08f);
    // It loops from the start.
    Step(0.1);
    // At 1.05 s the hand is about 5% into its second pass, so it is near slot 2 again.
    EXPECT_LT(Distance(screen.hand->Transform().Position(), slot2), span * 0.08f);
}

TEST_F(TutorialTest, ADragHidesTheHandTheReleasePointsItAgainAndTheFirstSwapHidesTheCaption) {
    StatusUtil::HighestNormalLevelIndex(0);
    ASSERT_TRUE(Open({GEnum::FormType::Square, 0, 0, true}));
    Board().RefreshGuideAnimatoin();
    auto* events = engine::EventSystem::Current();
    // The drag is only queued here and plays out over the following frames, so the hand can be
    // checked before the release.
    events->Drag(Centre(3), Centre(2), 0.5);
    Frames(12);
    EXPECT_FALSE(screen.hand->ActiveSelf()) << "the hand stays while a tile is dragged";
    while (events->Busy()) Frames(1);
    // Spare frames after the input has ended, for the board to answer the release before the hand
    // is read.
    Frames(2);
    EXPECT_TRUE(screen.hand->ActiveSelf());
    EXPECT_EQ(screen.captionHides, 1);
}

TEST_F(TutorialTest, ASideLevelOfHiddenTilesHidesExactlyItsCountOfDistinctTilesOverManySeeds) {
    const int count = GameConfig::GetSideModeStuct(3).SpecialTileCount;
    std::set<int> everHidden;
    for (int seed = 0; seed < 40; ++seed) {
        // Installed before the board opens, so that everything drawn for this round comes from the
        // one seed and a failing round can be repeated.
        RandomSource::SetShared(std::make_shared<Mt19937Random>(seed));
        OpenSide(3, 5);
        std::vector<int> hidden = Board().HideSideTiles(nullptr, count, false);
        // A tile chosen twice would collapse into one entry and leave the set smaller than the
        // count.
        std::set<int> distinct(hidden.begin(), hidden.end());
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(count)) << "seed " << seed;
        int grey = 0;
        for (Tile* t : Board().TileList()) {
            grey += t->IsGray();
            // Outside the tutorial, hiding a tile must not lock it or the others.
            EXPECT_TRUE(t->Moveable);
        }
        EXPECT_EQ(grey, count) << "seed " << seed;
        everHidden.insert(distinct.begin(), distinct.end());
    }
    // If every seed hid the same tiles, the union over all rounds would stay at exactly the count.
    EXPECT_GT(everHidden.size(), static_cast<std::size_t>(count)) << "always the same tiles";
}

TEST_F(TutorialTest, InTheTutorialTilesFourAndSevenAreHiddenAndTheOthersDoNotMove) {
    OpenSide(0, 0);
    std::vector<int> hidden = Board().HideSideTiles(nullptr, 2, true);
    EXPECT_EQ(hidden, (std::vector<int>{4, 7}));
    auto tiles = Board().TileList();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const bool ours = i == 4 || i == 7;
        EXPECT_EQ(tiles[i]->IsGray(), ours) << i;
        EXPECT_EQ(tiles[i]->Moveable, ours) << i;
    }
    const auto before = Positions();
    const auto arrangement = Board().TilePositionDic();
    // A drag and two taps, all on locked tiles. The half second afterwards gives a wrongly started
    // move time to show up in the positions.
    DragTo(0, Centre(1));
    Tap(2);
    Tap(5);
    Step(0.5);
    EXPECT_EQ(Board().TilePositionDic(), arrangement);
    const auto after = Positions();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_LT(Distance(before[i], after[i]), 0.01f) << i;
}

// One row of the state table: `act` runs after OpenSideTutorial, and the other fields are what
// must hold afterwards. With allMoveable false, exactly two tiles may be movable.
struct StateCase {
    const char* name;
    std::function<void(TutorialTest&)> act;
    int stored;
    GEnum::GuideState guide;
    bool allMoveable;
};

class TutorialStates : public TutorialTest, public ::testing::WithParamInterface<StateCase> {
public:
    // GoogleTest leaves TestBody pure virtual. The empty body makes this class concrete, and the
    // class that TEST_P generates overrides it with the real test.
    void TestBody() override {}
    // The first tile of `tile`'s form group other than itself.
    int PartnerOf(int tile) {
        auto tiles = Board().TileList();
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (static_cast<int>(i) != tile &&
                tiles[i]->FormIndex == tiles[static_cast<std::size_t>(tile)]->FormIndex)
                return static_cast<int>(i);
        // No partner. SwapTile asserts on this before the value could be used as a tile index.
        return -1;
    }
    void SwapTile(int tile) {
        int partner = PartnerOf(tile);
        ASSERT_GE(partner, 0);
        DragTo(tile, Centre(partner));
        // Lets the swap finish before the stored state and the tile flags are read.
        Step(0.5);
    }
};

const StateCase StateCases[] = {
    {"start shows the steps under the mask", [](TutorialTest&) {}, 0, GEnum::GuideState::Heart, false},
    {"a mask tap enters the hidden stage", [](TutorialTest& t) { t.Manager().RefreshSideGuideState(-1); }, 2,
     GEnum::GuideState::Hiden, false},
    {"a swap of tile 4 ends it",
     [](TutorialTest& t) {
         t.Manager().RefreshSideGuideState(-1);
         // The table's functions take the base fixture because StateCase is declared before
         // TutorialStates. The cast holds because TEST_P runs them on an object derived from
         // TutorialStates.
         static_cast<TutorialStates&>(t).SwapTile(4);
     },
     10, GEnum::GuideState::None, true},
    {"a swap of tile 7 ends it",
     [](TutorialTest& t) {
         t.Manager().RefreshSideGuideState(-1);
         static_cast<TutorialStates&>(t).SwapTile(7);
     },
     10, GEnum::GuideState::None, true},
    {"no tutorial changes nothing",
     [](TutorialTest& t) {
         // With the guide at None both refreshes must be ignored: the stored state stays 0, and
         // only the two tiles freed by the set-up can move.
         t.Manager().GuideState = GEnum::GuideState::None;
         t.Manager().RefreshSideGuideState(-1);
         t.Manager().RefreshSideGuideState(3);
     },
     0, GEnum::GuideState::None, false},
};

TEST_P(TutorialStates, EachStepLeavesItsStoredStateAndTileFreedom) {
    const StateCase& c = GetParam();
    OpenSideTutorial();
    c.act(*this);
    EXPECT_EQ(StatusUtil::SideLevelGuideState(), c.stored);
    EXPECT_EQ(Board().GuideState, c.guide);
    int moveable = 0;
    for (Tile* t : Board().TileList()) moveable += t->Moveable;
    if (c.allMoveable)
        EXPECT_EQ(moveable, static_cast<int>(Board().TileList().size()));
    else
        EXPECT_EQ(moveable, 2);
}

// GoogleTest accepts only letters, digits and underscores in test names, so the spaced case names
// go through TestName.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialStates, ::testing::ValuesIn(StateCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST_F(TutorialTest, TheHiddenStagePointsTheHandFromTileSevenToItsHome) {
    OpenSideTutorial();
    Board().RefreshSideGuideState(-1);
    // The record covers the steps shown during the set-up as well as those of the call above, in
    // order.
    EXPECT_EQ(screen.sideSteps, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(screen.hand->ActiveSelf());
    EXPECT_LT(Distance(screen.hand->Transform().Position(), TileAt(7).Transform().Position()), 1);
}

}  // namespace
