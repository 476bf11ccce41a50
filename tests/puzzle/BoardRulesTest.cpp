// The board's rules over plain data: deals, the restore check, swaps and steps, the hint's pick and the count
// of tiles in place. No world and no tiles.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/BoardRules.h"

namespace {

using Arrangement = BoardRules::Arrangement;

// Reads the name field of the case struct, so every struct passed here needs one. GoogleTest
// builds the test's name from it and accepts only letters, digits and underscores, with no two
// alike in a suite, which is why the case names below are single words.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Generators seeded 1, 2, 3, ... so that a run of deals is the same every time.
RandomSource::Factory Seeded(std::uint64_t first = 1) {
    // The counter sits behind a shared pointer because a factory may be copied on its way into a
    // deal: all copies then go on counting together instead of starting over from the first seed.
    auto next = std::make_shared<std::uint64_t>(first);
    // Each call makes a generator with the next seed, so Seeded(7) hands out seeds 7, 8, 9 and so
    // on.
    return [next] { return std::make_unique<Mt19937Random>((*next)++); };
}

// A board of `forms` with the given arrangement.
BoardRules Board(std::vector<int> forms, Arrangement arrangement) {
    // The arrangement is stored as given, so a case may start from any position, even one that no
    // deal would produce.
    BoardRules rules(std::move(forms));
    rules.SetArrangement(std::move(arrangement));
    return rules;
}

// `n` tiles of one group: the first `home` at home, the others each one slot on (a cycle, so none home).
Arrangement HomeFirst(int n, int home) {
    Arrangement a;
    for (int i = 0; i < home; ++i) a[i] = i;
    // The last tile closes the cycle by taking slot `home`: HomeFirst(4, 1) gives {0:0, 1:2, 2:3,
    // 3:1}. `home` must not be n - 1, because a cycle of one tile leaves that tile at home and the
    // count would be n. With home equal to n the loop does not run and every tile is home.
    for (int i = home; i < n; ++i) a[i] = i + 1 < n ? i + 1 : home;
    return a;
}

// In `forms` the index is the tile, and also its home slot, and the value is its group.
struct DealCase {
    std::string name;
    std::vector<int> forms;
    // Derangements within each group, multiplied: how many different deals there are.
    std::size_t arrangements;
};

class DealRuleTest : public ::testing::TestWithParam<DealCase> {};

// Every deal keeps each tile in its group and out of its home; the groups are dealt independently, so all
// combinations of their derangements come up.
TEST_P(DealRuleTest, DealsEveryGroupPreservingDerangement) {
    const auto& c = GetParam();
    BoardRules rules(c.forms);
    // Made once outside the loop, so the seeds run on from deal to deal. A fresh factory in each
    // round would repeat the same deal 3000 times.
    auto generators = Seeded();
    std::set<Arrangement> seen;
    for (int i = 0; i < 3000; ++i) {
        Arrangement deal = rules.Deal(generators);
        std::string reason;
        ASSERT_TRUE(rules.Fits(deal, &reason)) << reason;
        for (auto [tile, slot] : deal) ASSERT_NE(tile, slot);
        seen.insert(deal);
    }
    // A group of two has 1 derangement, of three 2 and of four 9, so {0, 1, 0, 1, 1, 0}, two
    // groups of three, must show 2 * 2 = 4 deals. If both groups followed the same draws, only
    // some of the pairings would turn up and the count would fall short. 3000 rounds make it
    // practically impossible to miss one of at most 9 deals by chance.
    EXPECT_EQ(seen.size(), c.arrangements);
}

INSTANTIATE_TEST_SUITE_P(Groups, DealRuleTest,
                         ::testing::Values(DealCase{"TwoTilesAlwaysExchange", {0, 0}, 1},
                                           DealCase{"ThreeTiles", {0, 0, 0}, 2},
                                           DealCase{"FourTiles", {0, 0, 0, 0}, 9},
                                           DealCase{"TwoInterleavedGroups", {0, 1, 0, 1, 1, 0}, 4},
                                           DealCase{"GroupsOfFourAndTwo", {1, 0, 0, 1, 0, 0}, 9},
                                           DealCase{"AnEmptyGroupBetween", {2, 0, 2, 0}, 1}),
                         CaseName<DealCase>);

// Saved games and tests replay a deal from the generators' seeds: the draws and their order are fixed.
TEST(DealSeedRuleTest, SameSeedsGiveTheSameDeal) {
    const std::vector<int> forms = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    // Each side needs its own Seeded(7). One shared factory would have moved on to later seeds by
    // the second deal.
    EXPECT_EQ(BoardRules::Deal(forms, 2, Seeded(7)), BoardRules::Deal(forms, 2, Seeded(7)));
    std::set<Arrangement> bySeed;
    // Guards against a deal that ignores its generators, which would pass the comparison above.
    // Two seeds may still give the same deal, so only more than one distinct result is asked for.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) bySeed.insert(BoardRules::Deal(forms, 2, Seeded(seed)));
    EXPECT_GT(bySeed.size(), 1u);
}

// `formCount` is handed in apart from `forms`, so the two can disagree; valid forms run from 0 to
// formCount - 1.
struct RefusedDealCase {
    std::string name;
    std::vector<int> forms;
    int formCount;
};

class RefusedDealRuleTest : public ::testing::TestWithParam<RefusedDealCase> {};

TEST_P(RefusedDealRuleTest, Throws) {
    EXPECT_THROW(BoardRules::Deal(GetParam().forms, GetParam().formCount, Seeded()), std::invalid_argument);
}

// A group of one has no slot but its own, so it cannot be deranged. In the last two cases the
// valid groups have two tiles each, which leaves the form outside the range as the only reason to
// throw: 2 with a count of 2, and -1.
INSTANTIATE_TEST_SUITE_P(Boards, RefusedDealRuleTest,
                         ::testing::Values(RefusedDealCase{"GroupOfOne", {0, 1}, 2},
                                           RefusedDealCase{"SingleTile", {0}, 1},
                                           RefusedDealCase{"FormOutsideTheGroups", {0, 0, 2, 2}, 2},
                                           RefusedDealCase{"NegativeForm", {0, 0, -1}, 1}),
                         CaseName<RefusedDealCase>);

TEST(GroupErrorRuleTest, NamesTheFirstGroupOfOne) {
    EXPECT_EQ(BoardRules::GroupError({0, 0, 1, 2, 2}),
              "form group 1 has 1 tile; every group needs at least two");
    // An empty string means that the groups can be dealt.
    EXPECT_EQ(BoardRules::GroupError({0, 0, 1, 1}), "");
}

// The board the restore cases are checked on: two groups of two, level 7 of layout version 3.
struct RestoreCase {
    std::string name;
    // Runs on a save and a context that match, so a case changes only what it is about.
    std::function<void(SaveData&, BoardRules::RestoreContext&)> change;
    std::string refusal;  // empty: restored
};

class RestoreRuleTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreRuleTest, ChecksTheSavedGameAgainstTheBoard) {
    BoardRules rules({0, 0, 1, 1});
    SaveData save;
    save.LevelVersion = 3;
    save.FormType = GEnum::FormType::Triangle;
    save.ID = 7;
    save.Type = GEnum::LevelType::Normal;
    // The first group is exchanged and the second is home, a game under way. The context sets no
    // hearts, and the case that changes nothing shows that their defaults do not refuse a restore.
    save.TilePositionDic = std::map<std::int32_t, std::int32_t>{{0, 1}, {1, 0}, {2, 2}, {3, 3}};
    BoardRules::RestoreContext context;
    context.LevelVersion = 3;
    context.FormType = GEnum::FormType::Triangle;
    context.ID = 7;
    context.Type = GEnum::LevelType::Normal;
    GetParam().change(save, context);
    EXPECT_EQ(rules.RestoreRefusal(save, context), GetParam().refusal);
}

using Dic = std::map<std::int32_t, std::int32_t>;
using Ctx = BoardRules::RestoreContext;

INSTANTIATE_TEST_SUITE_P(
    Saves, RestoreRuleTest,
    ::testing::Values(
        RestoreCase{"Fits", [](SaveData&, Ctx&) {}, ""},
        RestoreCase{"AllHomeStillFits",
                    [](SaveData& s, Ctx&) {
                        // A board with every tile home is still restored; the check does not
                        // demand an unfinished arrangement.
                        s.TilePositionDic = Dic{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
                    },
                    ""},
        RestoreCase{"FinishedGameHasNoMap", [](SaveData& s, Ctx&) { s.TilePositionDic.reset(); },
                    "no arrangement"},
        RestoreCase{"OtherVersion", [](SaveData& s, Ctx&) { s.LevelVersion = 4; }, "another layout version"},
        RestoreCase{"OtherForm", [](SaveData& s, Ctx&) { s.FormType = GEnum::FormType::Square; },
                    "another tile form"},
        RestoreCase{"OtherLevel", [](SaveData& s, Ctx&) { s.ID = 8; }, "another level"},
        RestoreCase{"OtherLevelType", [](SaveData& s, Ctx&) { s.Type = GEnum::LevelType::Side; },
                    "another level type"},
        RestoreCase{"SideLevel", [](SaveData&, Ctx& c) { c.SideLevel = true; }, "a side level"},
        RestoreCase{"OtherTileCount",
                    [](SaveData& s, Ctx&) {
                        // A proper exchange in itself, but it covers two tiles of a board of four.
                        s.TilePositionDic = Dic{{0, 1}, {1, 0}};
                    },
                    "another tile count"},
        RestoreCase{"NoStepsLeft",
                    [](SaveData&, Ctx& c) {
                        // Zero hearts refuse the restore when the level has a maximum of 3; the
                        // next case shows that a single heart left is enough.
                        c.MaxHeart = 3;
                        c.CurrentHeart = 0;
                    },
                    "no steps left"},
        RestoreCase{"StepsLeft",
                    [](SaveData&, Ctx& c) {
                        c.MaxHeart = 3;
                        c.CurrentHeart = 1;
                    },
                    ""},
        RestoreCase{"TwoTilesInOneSlot",
                    [](SaveData& s, Ctx&) {
                        // Slot 1 is taken twice and slot 0 by nobody.
                        s.TilePositionDic = Dic{{0, 1}, {1, 1}, {2, 2}, {3, 3}};
                    },
                    "the arrangement is not a permutation of the slots"},
        RestoreCase{"SlotOutsideTheBoard",
                    [](SaveData& s, Ctx&) {
                        // Four tiles have slots 0 to 3, so 4 is the first one outside.
                        s.TilePositionDic = Dic{{0, 4}, {1, 0}, {2, 2}, {3, 3}};
                    },
                    "the arrangement is not a permutation of the slots"},
        RestoreCase{"AcrossGroups",
                    [](SaveData& s, Ctx&) {
                        // This is a full permutation, so only the group rule can refuse it. Tiles
                        // 0 and 2 are both in the wrong group, and the message names tile 0.
                        s.TilePositionDic = Dic{{0, 2}, {1, 1}, {2, 0}, {3, 3}};
                    },
                    "tile 0 sits in slot 2 of another form group"}),
    CaseName<RestoreCase>);

struct SwapCase {
    std::string name;
    Arrangement before;
    int tile1, tile2;
    bool fixed1, fixed2;
    // A tile index, not a flag: 0 means tile 0, and -1 means that neither tile came home.
    int placed;
    int heartsBefore, heartsAfter;
};

class SwapRuleTest : public ::testing::TestWithParam<SwapCase> {};

// The two tiles exchange slots; the placed tile is tile1 when home, else tile2; a swap that places neither
// costs a step, never going below 0.
TEST_P(SwapRuleTest, ExchangesSlotsAndTellsWhatItPlaced) {
    const auto& c = GetParam();
    BoardRules rules = Board({0, 0, 0, 0}, c.before);
    auto r = rules.Swap(c.tile1, c.tile2);
    // `c.before` is the case's own copy, so it still holds the old slots after the swap.
    EXPECT_EQ(rules.Positions().at(c.tile1), c.before.at(c.tile2));
    EXPECT_EQ(rules.Positions().at(c.tile2), c.before.at(c.tile1));
    EXPECT_EQ(r.Fixed1, c.fixed1);
    EXPECT_EQ(r.Fixed2, c.fixed2);
    EXPECT_EQ(r.Placed, c.placed);
    // StepsAfterCost is asked only when the swap costs a step; a placing swap must leave the
    // hearts as they were.
    EXPECT_EQ(r.CostsStep() ? BoardRules::StepsAfterCost(c.heartsBefore) : c.heartsBefore, c.heartsAfter);
}

// With {0:1, 1:2, 2:0, 3:3}, swapping 0 and 2 puts tile 0 in slot 0 and tile 2 in slot 1, so only
// tile 0 is fixed. Given as 2 and 0, the same swap reports it as the second tile, and `placed` is
// still 0. The last case moves two tiles out of their homes, which costs a step like any other
// swap that places nothing.
INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapRuleTest,
    ::testing::Values(
        SwapCase{"PlacesBoth", {{0, 1}, {1, 0}, {2, 3}, {3, 2}}, 0, 1, true, true, 0, 3, 3},
        SwapCase{"PlacesTile1", {{0, 1}, {1, 2}, {2, 0}, {3, 3}}, 0, 2, true, false, 0, 3, 3},
        SwapCase{"PlacesTile2", {{0, 1}, {1, 2}, {2, 0}, {3, 3}}, 2, 0, false, true, 0, 3, 3},
        SwapCase{"PlacesNoneCostsAStep", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 0, 2, false, false, -1, 3, 2},
        SwapCase{"StepsStopAtZero", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 0, 2, false, false, -1, 0, 0},
        SwapCase{"TakesATileOutOfPlace", {{0, 0}, {1, 2}, {2, 1}, {3, 3}}, 0, 3, false, false, -1, 1, 0}),
    CaseName<SwapCase>);

struct HintCase {
    std::string name;
    Arrangement arrangement;
    // The order in which tiles are tried; it need not list all of them.
    std::vector<int> order;
    // Indexed by tile; an empty list locks none.
    std::vector<bool> locked;
    std::optional<std::pair<int, int>> choice;  // {chosen, the tile in its home slot}
};

class HintRuleTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintRuleTest, PicksTheFirstMisplacedUnlockedTileWithAnUnlockedOccupant) {
    const auto& c = GetParam();
    EXPECT_EQ(Board({0, 0, 0, 0}, c.arrangement).HintChoice(c.order, c.locked), c.choice);
}

const Arrangement Cycle = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};  // tile 3 sits in slot 0, tile 0 in slot 1, ...

// In Cycle, tile 2 belongs in slot 2, where tile 1 sits, hence {2, 1}. Locking either of these two
// rules tile 2 out, and the pick passes to tile 0, whose slot holds tile 3. In the last case tile
// 0 is locked, tile 1's home holds tile 0 and the other two are home, so nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintRuleTest,
    ::testing::Values(
        HintCase{"FirstInOrder", Cycle, {2, 0, 1, 3}, {}, std::pair{2, 1}},
        HintCase{"SkipsTilesInPlace", {{0, 0}, {1, 2}, {2, 1}, {3, 3}}, {0, 3, 1, 2}, {}, std::pair{1, 2}},
        HintCase{"SkipsALockedTile", Cycle, {2, 0}, {false, false, true, false}, std::pair{0, 3}},
        HintCase{"SkipsATileWhoseHomeHoldsALockedTile",
                 Cycle,
                 {2, 0},
                 {false, true, false, false},
                 std::pair{0, 3}},
        HintCase{"NothingWhenAllAreHome", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 1, 2, 3}, {}, std::nullopt},
        HintCase{"NothingWhenEveryPickIsLocked",
                 {{0, 1}, {1, 0}, {2, 2}, {3, 3}},
                 {0, 1, 2, 3},
                 {true, false, false, false},
                 std::nullopt}),
    CaseName<HintCase>);

struct StageRewardCase {
    std::string name;
    int homeBefore, homeAfter;  // of 20 tiles; the count before is the set-up count
    bool placing, allowed;
    bool reward;
};

class StageRewardRuleTest : public ::testing::TestWithParam<StageRewardCase> {};

// The high-water mark crossing 12 on a placing swap earns the stage reward, once.
TEST_P(StageRewardRuleTest, OnlyWhenThePlacingSwapCrossesTheMark) {
    const auto& c = GetParam();
    BoardRules rules = Board(std::vector<int>(20, 0), HomeFirst(20, c.homeBefore));
    // The set-up count, with `placing` false: it raises the mark to the tiles already home without
    // a reward, so a game restored with 14 home earns nothing for passing 12.
    EXPECT_FALSE(rules.Count(0, false, true, 12).StageReward);
    EXPECT_EQ(rules.FinishTileCount(), c.homeBefore);
    // A new arrangement leaves the mark alone; only the count that follows can raise it.
    rules.SetArrangement(HomeFirst(20, c.homeAfter));
    EXPECT_EQ(rules.Count(0, c.placing, c.allowed, 12).StageReward, c.reward);
    // The mark also rises when the reward is withheld. With no steps left, going from 11 to 13
    // earns nothing, and the allowed count below comes too late as the mark is already 13.
    EXPECT_EQ(rules.FinishTileCount(), std::max(c.homeBefore, c.homeAfter));
    // The mark never falls, so the same count again earns nothing.
    EXPECT_FALSE(rules.Count(0, true, true, 12).StageReward);
}

// The reward needs a mark below 12 before and a count of 12 or more after: 10 to 12 earns it, 12
// to 13 does not.
INSTANTIATE_TEST_SUITE_P(Counts, StageRewardRuleTest,
                         ::testing::Values(StageRewardCase{"ElevenToThirteen", 11, 13, true, true, true},
                                           StageRewardCase{"TenToTwelve", 10, 12, true, true, true},
                                           StageRewardCase{"TwelveToThirteen", 12, 13, true, true, false},
                                           StageRewardCase{"RestoredAboveTheMark", 14, 16, true, true, false},
                                           StageRewardCase{"NoStepsLeft", 11, 13, true, false, false},
                                           StageRewardCase{"NotAfterAPlacingSwap", 11, 13, false, true,
                                                           false},
                                           StageRewardCase{"FallingBack", 11, 8, true, true, false}),
                         CaseName<StageRewardCase>);

struct ProgressCase {
    std::string name;
    int diff;
    int home;  // of 10 tiles
    // Empty when the count has reached no step of progress yet.
    std::optional<int> stars;
    bool complete;
};

class ProgressRuleTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressRuleTest, ReportsTheStepsOfProgressOfTheDifficulty) {
    const auto& c = GetParam();
    BoardRules rules = Board(std::vector<int>(10, 0), HomeFirst(10, c.home));
    // The stage threshold of 12 is out of reach with 10 tiles, so it plays no part here.
    auto r = rules.Count(c.diff, true, true, 12);
    EXPECT_EQ(r.Count, c.home);
    EXPECT_FLOAT_EQ(rules.Progress(), c.home / 10.0f);
    EXPECT_EQ(r.Stars, c.stars);
    EXPECT_EQ(r.Complete, c.complete);
}

// Reaching a step is enough: 5 of 10 gives the first star on difficulty 1, and 3 and 6 of 10 give
// the first and second on difficulty 2. The last star comes with the full board, together with
// `complete`.
INSTANTIATE_TEST_SUITE_P(Counts, ProgressRuleTest,
                         ::testing::Values(ProgressCase{"NormalHalfway", 0, 8, std::nullopt, false},
                                           ProgressCase{"NormalDone", 0, 10, 1, true},
                                           ProgressCase{"HardBelowHalf", 1, 4, std::nullopt, false},
                                           ProgressCase{"HardHalf", 1, 5, 1, false},
                                           ProgressCase{"HardDone", 1, 10, 2, true},
                                           ProgressCase{"ExpertBelowThirty", 2, 2, std::nullopt, false},
                                           ProgressCase{"ExpertThirty", 2, 3, 1, false},
                                           ProgressCase{"ExpertSixty", 2, 6, 2, false},
                                           ProgressCase{"ExpertDone", 2, 10, 3, true}),
                         CaseName<ProgressCase>);

// Finishing at once brings tiles home one by one; the board is complete when the last arrives.
TEST(PlaceHomeRuleTest, CompletesWhenTheLastTileArrives) {
    BoardRules rules = Board({0, 0, 0}, {{0, 1}, {1, 2}, {2, 0}});
    // PlaceHome moves this tile alone and exchanges nothing, so for a while tiles 0 and 2 share
    // slot 0. Were it a swap, the second call would already bring all three home and the check
    // below would fail.
    rules.PlaceHome(0);
    rules.PlaceHome(1);
    EXPECT_FALSE(rules.Count(0, false, true, 12).Complete);
    rules.PlaceHome(2);
    EXPECT_TRUE(rules.Count(0, false, true, 12).Complete);
}

}  // namespace
