// The progress record: built from the saved state, read from the backend's JSON, and merged by the highest
// normal level: the further side wins, equal progress combines.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "GameFixture.h"
#include "core/GEvent.h"
#include "engine/event/EventBus.h"
#include "online/SyncDataUtil.h"

namespace {

using List = std::vector<std::int32_t>;

// State put into the store before the merge. The Cases rows fill it by position, so a new field
// belongs at the end or every row shifts: in the first row 40 is highest, 3 is side, and the last
// four numbers are board 1, frame 4, effect 0 and mode 1.
struct Local {
    std::int64_t highest = 0, side = -1;
    bool lock = false;
    std::int32_t coin = 0, hint = 0;
    List boards, frames, efx, collections, unseen;
    std::int32_t board = 0, frame = 0, effect = 0;
    std::int32_t mode = 0;
};

// What the store and the event list must hold after the merge, also filled by position. The order
// of ids inside the lists and of texts inside events counts, because whole vectors are compared.
struct Expect {
    std::int64_t highest, current, side;
    bool lock;
    std::int32_t coin, hint;
    List boards, frames, efx, collections, unseen;
    std::int32_t board, frame, effect, mode;
    std::vector<std::string> events;
    bool startNewLevel;
    std::int64_t minSideStart;
};

struct MergeCase {
    const char* name;
    Local local;
    PlayerSyncData record;
    Expect expect;
};

// Takes the lists by value and moves them into the record, so a row can pass braced lists. The
// defaults describe a record with no side progress: side -1 and side start 0.
PlayerSyncData Record(std::int32_t highest, std::int32_t coin, std::int32_t hint, List boards,
                      List frames = {}, List efx = {}, List collections = {}, std::int32_t side = -1,
                      std::int32_t sideStart = 0) {
    PlayerSyncData r;
    r.HighestLevel = highest;
    r.Coin = coin;
    r.Hint = hint;
    r.BoardSkin = std::move(boards);
    r.Photoframe = std::move(frames);
    r.Efx = std::move(efx);
    r.Collection = std::move(collections);
    r.HighestLevel_Side = side;
    // The merge rows treat this as a switch for the special lock. With 1 the combined row ends
    // locked although the device was not, and with 0 the winning record clears a lock the device
    // had.
    r.SideStartLevel = sideStart;
    return r;
}

// The branch is chosen by comparing highest levels: 40 against 40 combines, 40 against 39 keeps
// the device, 10 against 40 takes the record, and 0 against 0 combines again. In the third row
// board 7 is not in {2} and effect 5 is not in {}, so both fall back to 0 with a change event,
// while frame 4 is still owned and raises none. Unseen {2, 1} shrinks to {1} because collection 2
// is gone.
const MergeCase Cases[] = {
    {"equal progress combines coins by the larger and lists by union",
     {40, 3, false, 500, 2, {1, 3}, {4}, {}, {7}, {}, 1, 4, 0, 1},
     Record(40, 300, 6, {3, 5}, {4, 2}, {9}, {7, 8}, 5, 1),
     {40,
      0,
      5,
      true,
      500,
      6,
      {1, 3, 5},
      {4, 2},
      {9},
      {7, 8},
      {},
      1,
      4,
      0,
      1,
      {"Refresh_Collection", "Merge_Data_Complete:false"},
      false,
      40}},
    {"a device further on changes nothing",
     {40, 3, true, 500, 2, {1, 3}, {}, {}, {}, {}, 3, 0, 0, 1},
     Record(39, 900, 9, {2}),
     {40, 0, 3, true, 500, 2, {1, 3}, {}, {}, {}, {}, 3, 0, 0, 1, {"Merge_Data_Complete:false"}, false, 7}},
    {"a record further on wins and drops the skins it lacks",
     {10, 2, true, 50, 1, {7}, {4}, {5}, {1, 2}, {2, 1}, 7, 4, 5, 1},
     Record(40, 120, 3, {2}, {4}, {}, {1}, 6, 0),
     {40,
      40,
      6,
      false,
      120,
      3,
      {2},
      {4},
      {},
      {1},
      {1},
      0,
      4,
      0,
      0,
      {"Cur_Using_Board_Change", "Cur_Using_Efx_Change", "Refresh_Collection", "Merge_Data_Complete:true"},
      true,
      40}},
    {"a fresh account's default record combines on a new device",
     {0, -1, false, 80, 1, {1}, {2}, {3}, {}, {}, 1, 2, 3, 0},
     PlayerSyncData{},
     {0,
      0,
      -1,
      false,
      80,
      1,
      {1},
      {2},
      {3},
      {},
      {},
      1,
      2,
      3,
      0,
      {"Refresh_Collection", "Merge_Data_Complete:false"},
      false,
      0}},
};

class ProgressMerge : public GameTest, public ::testing::WithParamInterface<MergeCase> {
protected:
    void SetLocal(const Local& l) {
        StatusUtil::HighestNormalLevelIndex(l.highest);
        // Starts at 0 so the row where the record wins can show that the current level moves too,
        // to 40. The other rows expect it to stay 0.
        StatusUtil::CurrentNormalLevelIndex(0);
        StatusUtil::HighestSpecialLevelIndex(l.side);
        StatusUtil::CurrentSpecialLevelIndex(l.side);
        StatusUtil::SpecialLock(l.lock);
        StatusUtil::Coin(l.coin);
        StatusUtil::Hint(l.hint);
        StatusUtil::GotBoardIdList(l.boards);
        StatusUtil::GotPhotoFrameIdList(l.frames);
        StatusUtil::GotEfxIdList(l.efx);
        StatusUtil::UnlockCollectionID(l.collections);
        StatusUtil::NewUnlockCollectionList(l.unseen);
        StatusUtil::CurUsingBoardId(l.board);
        StatusUtil::CurUsingPhotoFrameId(l.frame);
        StatusUtil::CurUsingEfxId(l.effect);
        StatusUtil::CurrentGameMode(l.mode);
        // A marker that no record carries. It survives only where the device is further on; the
        // combining and the winning rows replace it with the highest level, 40 or 0.
        StatusUtil::MinSideLevelStartLevel(7);
    }
    // Called after SetLocal, so the list holds only what is sent from the merge onward, not
    // anything sent while the state is being seeded.
    void Listen() {
        auto& bus = engine::EventBus::Global();
        bus.Subscribe<GEvent_Cur_Using_Board_Change>(
            [this](const auto&) { events.push_back("Cur_Using_Board_Change"); });
        bus.Subscribe<GEvent_Cur_Using_PhotoFrame_Change>(
            [this](const auto&) { events.push_back("Cur_Using_PhotoFrame_Change"); });
        bus.Subscribe<GEvent_Cur_Using_Efx_Change>(
            [this](const auto&) { events.push_back("Cur_Using_Efx_Change"); });
        bus.Subscribe<GEvent_Refresh_Collection>(
            [this](const auto&) { events.push_back("Refresh_Collection"); });
        // The flag is folded into the text, so one comparison of the vector checks the events,
        // their order and the value they carry.
        bus.Subscribe<GEvent_Merge_Data_Complete>([this](const GEvent_Merge_Data_Complete& e) {
            events.push_back(std::string("Merge_Data_Complete:") +
                             (e.CloseToStartNewLevel ? "true" : "false"));
        });
    }
    std::vector<std::string> events;
};

TEST_P(ProgressMerge, KeysListsSkinsAndEvents) {
    const auto& c = GetParam();
    SetLocal(c.local);
    Listen();
    bool called = false;
    SyncDataUtil::MergeDataToLocal(c.record, [&] { called = true; });
    const auto& e = c.expect;
    // No frame is stepped between the merge and this check, so the callback has to run before
    // MergeDataToLocal returns.
    EXPECT_TRUE(called);
    EXPECT_EQ(StatusUtil::HighestNormalLevelIndex(), e.highest);
    EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), e.current);
    EXPECT_EQ(StatusUtil::HighestSpecialLevelIndex(), e.side);
    EXPECT_EQ(StatusUtil::SpecialLock(), e.lock);
    EXPECT_EQ(StatusUtil::Coin(), e.coin);
    EXPECT_EQ(StatusUtil::Hint(), e.hint);
    // The union keeps the device's ids first and appends the new ones from the record: {1, 3} with
    // {3, 5} gives {1, 3, 5}, and for frames {4} with {4, 2} gives {4, 2}, unsorted.
    EXPECT_EQ(StatusUtil::GotBoardIdList(), e.boards);
    EXPECT_EQ(StatusUtil::GotPhotoFrameIdList(), e.frames);
    EXPECT_EQ(StatusUtil::GotEfxIdList(), e.efx);
    EXPECT_EQ(StatusUtil::UnlockCollectionID(), e.collections);
    EXPECT_EQ(StatusUtil::NewUnlockCollectionList(), e.unseen);
    EXPECT_EQ(StatusUtil::CurUsingBoardId(), e.board);
    EXPECT_EQ(StatusUtil::CurUsingPhotoFrameId(), e.frame);
    EXPECT_EQ(StatusUtil::CurUsingEfxId(), e.effect);
    EXPECT_EQ(StatusUtil::CurrentGameMode(), e.mode);
    // An exact match, so an extra or repeated event fails the row as surely as a missing one.
    EXPECT_EQ(events, e.events);
    EXPECT_EQ(StatusUtil::MinSideLevelStartLevel(), e.minSideStart);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressMerge, ::testing::ValuesIn(Cases),
                         testsupport::NamedBy([](const MergeCase& c) { return std::string(c.name); }));

class ProgressRecord : public GameTest {};

TEST_F(ProgressRecord, IsBuiltFromTheSavedStateInTheBackendsKeyOrder) {
    StatusUtil::HighestNormalLevelIndex(12);
    StatusUtil::HighestSpecialLevelIndex(2);
    StatusUtil::SpecialLock(true);
    StatusUtil::Coin(75);
    StatusUtil::Hint(4);
    StatusUtil::GotBoardIdList({1, 2});
    StatusUtil::UnlockCollectionID({5});
    auto record = SyncDataUtil::CreatDataFromLocal();
    // Text is compared rather than parsed JSON, since parsing would hide a change of key order.
    // The lock set to true comes out as SideStartLevel 1, and lists that hold nothing are written
    // as [] instead of being left out.
    EXPECT_EQ(
        record.ToJsonText(),
        R"({"GameVersion":"1.0.0","HighestLevel":12,"HighestLevel_Side":2,"SideStartLevel":1,"Coin":75,)"
        R"("Hint":4,"BoardSkin":[1,2],"Photoframe":[],"Efx":[],"Collection":[5]})");
}

TEST_F(ProgressRecord, MissingKeysKeepDefaultsNullListsAreEmptyAndWrongTypesAreRefused) {
    auto r = PlayerSyncData::FromJson(nlohmann::json::parse(R"({"HighestLevel":3,"BoardSkin":null})"));
    EXPECT_EQ(r.HighestLevel, 3);
    EXPECT_EQ(r.HighestLevel_Side, -1);
    EXPECT_TRUE(r.BoardSkin.empty());
    // Each text is valid JSON, so the exception has to come from FromJson and not from the parser.
    // The last number is 2 to the power 32, one past the unsigned 32-bit range; a plain narrowing
    // would turn it into level 0 without a sign of trouble.
    for (const char* bad : {R"({"Coin":"many"})", R"({"BoardSkin":[1,"x"]})", R"({"Efx":5})", "[]",
                            R"({"HighestLevel":4294967296})"})
        EXPECT_THROW(PlayerSyncData::FromJson(nlohmann::json::parse(bad)), std::exception) << bad;
}

}  // namespace
