// The player's place in the level lists after a level is set up and after it is finished: the normal
// advance, the side level unlocked every fifth normal level, the return from a side level, and the screen
// that follows when the next level is not in the catalogue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "CatalogueFixture.h"
#include "DevServerProcess.h"
#include "RemoteValues.h"
#include "ads/FirebaseService.h"
#include "core/StatusUtil.h"
#include "online/NetworkUtil.h"

namespace {

constexpr int Game = static_cast<int>(GEnum::DefaultPanel::Game);
constexpr int Menu = static_cast<int>(GEnum::DefaultPanel::Menu);
constexpr int Last = static_cast<int>(GEnum::DefaultPanel::LastLevel);
constexpr const char* SideListPath = "/api/puzzles/challenge";

// The persisted values the progression reads and writes.
struct Place {
    // 0 is the normal list and 1 the side list. The indices below start at 0, with -1 for a side
    // list not yet begun, so index 9 is level 10.
    std::int32_t mode;
    std::int64_t cur, hi, minSide, curSide, hiSide;
    // lock is set while an unlocked side level waits to be finished, and cleared when it is.
    bool lock, newSide, completeNewSide;
    std::int32_t panel;
    // Compares each member, so a field added here is checked in the tables too, once Load and
    // Store handle it.
    bool operator==(const Place&) const = default;

    // The values fill the members by position, so their order must follow the declarations above.
    static Place Load() {
        return {StatusUtil::CurrentGameMode(),
                StatusUtil::CurrentNormalLevelIndex(),
                StatusUtil::HighestNormalLevelIndex(),
                StatusUtil::MinSideLevelStartLevel(),
                StatusUtil::CurrentSpecialLevelIndex(),
                StatusUtil::HighestSpecialLevelIndex(),
                StatusUtil::SpecialLock(),
                StatusUtil::NewSide(),
                StatusUtil::CompleteNewSide(),
                StatusUtil::DefaultPanel()};
    }
    // Writes the whole place, so a table row does not inherit what the row before it left.
    void Store() const {
        StatusUtil::CurrentGameMode(mode);
        StatusUtil::CurrentNormalLevelIndex(cur);
        StatusUtil::HighestNormalLevelIndex(hi);
        StatusUtil::MinSideLevelStartLevel(minSide);
        StatusUtil::CurrentSpecialLevelIndex(curSide);
        StatusUtil::HighestSpecialLevelIndex(hiSide);
        StatusUtil::SpecialLock(lock);
        StatusUtil::NewSide(newSide);
        StatusUtil::CompleteNewSide(completeNewSide);
        StatusUtil::DefaultPanel(panel);
    }
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Place;
// without it a failed comparison prints raw bytes.
void PrintTo(const Place& p, std::ostream* os) {
    *os << "{mode " << p.mode << ", normal " << p.cur << "/" << p.hi << ", minSide " << p.minSide << ", side "
        << p.curSide << "/" << p.hiSide << ", lock " << p.lock << ", newSide " << p.newSide
        << ", completeNewSide " << p.completeNewSide << ", panel " << p.panel << "}";
}

// Both parameters are taken by value because they live on in the coroutine's frame after the call
// returns. The shared flag outlasts Finish if the routine is still running at the deadline.
engine::Routine RunToEnd(engine::Routine step, std::shared_ptr<bool> done) {
    co_await std::move(step);
    *done = true;
}

// The normal list holds the seed levels 0 to 19 and level 25 (20 to 24 are a gap); the side list holds
// level 1 only. The local backend serves three side levels (ids 100001 to 100003 at 0 to 2).
class Progression : public CatalogueFixture {
protected:
    Progression() {
        NetworkUtil::DomainName() = dev.Base();
        // Shortened for the tests and put back to 10 in the destructor, since the setting is
        // static.
        NetworkUtil::DefaultTimeOut() = 3;
        LevelManager::Instance().Init();
        // Expectations and not assertions, as the fatal ones cannot be used in a constructor. Init
        // comes first so that the merged records join the seed levels.
        EXPECT_EQ(MergeAndWait(0, 25, {Puzzle(525)}), true);
        EXPECT_EQ(MergeAndWait(1, 1, {Puzzle(777)}), true);
    }
    ~Progression() override { NetworkUtil::DefaultTimeOut() = 10; }

    // Runs the progression after a finished level until it ends.
    void Finish() {
        auto done = std::make_shared<bool>(false);
        World()
            .CreateObject("Progress")
            ->StartRoutine(RunToEnd(LevelManager::Instance().RefreshHighestLevel_New(), done));
        // Real time, not frames: the answers come from a local server process, so the loop pumps
        // and sleeps until the routine sets the flag. The ten seconds are only a bound against a
        // hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!*done && std::chrono::steady_clock::now() < deadline) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(*done) << "the progression never ended";
    }
    int SideRequests() {
        int n = 0;
        for (const auto& e : dev.Log()) n += e["path"] == SideListPath ? 1 : 0;
        return n;
    }
    static void ShowSideLevel(int n) { UseRemoteValues({{"show_side_level", std::to_string(n)}}); }
    static const LevelManager::LevelDic& Side() { return LevelManager::Instance().SideLevelDataDic(); }

    DevServerProcess dev;
};

TEST_F(Progression, FinishedLevelMovesThePlayer) {
    // A side level is unlocked when the newest normal level is finished and its number is a
    // multiple of 5 above 5, reaches show_side_level and exceeds MinSideLevelStartLevel. Index 9
    // is level 10: with 10 >= 10 and 10 > 9 side level 0 opens. Level 15 fails with
    // show_side_level 20 (15 < 20) or with a start level of 15 (15 is not above 15).
    struct Case {
        const char* name;
        int showSideLevel;
        bool sideListFails;
        // A normal advance on the newest level moves current, highest and MinSideLevelStartLevel
        // to the new index, 2 to 3; a replay moves only the current one. Unlocking leaves the
        // normal indices at 9, and they go on to 10 when the side level is finished.
        Place before, after;
        // One request goes out for a level to unlock or a pending one, even if it fails; the
        // remaining moves are decided without the backend.
        bool asksSideList;
    };
    // Columns: mode, normal current/highest, MinSideLevelStartLevel, side current/highest, SpecialLock,
    // NewSide, CompleteNewSide, DefaultPanel.
    const Case cases[] = {
        {"newest normal level: next one",
         0,
         false,
         {0, 2, 2, 1, -1, -1, false, false, true, Menu},
         {0, 3, 3, 3, -1, -1, false, false, false, Menu},
         false},
        {"older normal level replayed: the highest stays",
         0,
         false,
         {0, 4, 12, 12, -1, -1, false, false, true, Menu},
         {0, 5, 12, 12, -1, -1, false, false, false, Menu},
         false},
        {"level 5 unlocks nothing",
         0,
         false,
         {0, 4, 4, 3, -1, -1, false, false, false, Menu},
         {0, 5, 5, 5, -1, -1, false, false, false, Menu},
         false},
        {"level 15 below show_side_level 20 unlocks nothing",
         20,
         false,
         {0, 14, 14, 13, -1, -1, false, false, false, Menu},
         {0, 15, 15, 15, -1, -1, false, false, false, Menu},
         false},
        {"level 15 not above MinSideLevelStartLevel unlocks nothing",
         0,
         false,
         {0, 14, 14, 15, -1, -1, false, false, false, Menu},
         {0, 15, 15, 15, -1, -1, false, false, false, Menu},
         false},
        {"newest level 20 without a level 21 shows the last-level screen",
         30,
         false,
         {0, 19, 19, 19, -1, -1, false, false, false, Game},
         {0, 20, 20, 20, -1, -1, false, false, false, Last},
         false},
        {"replay into a gap of the list shows the last-level screen",
         0,
         false,
         {0, 20, 25, 25, -1, -1, false, false, false, Game},
         {0, 21, 25, 25, -1, -1, false, false, false, Last},
         false},

        {"level 10 unlocks side level 0",
         10,
         false,
         {0, 9, 9, 9, -1, -1, false, false, true, Menu},
         {1, 9, 9, 9, 0, 0, true, true, false, Menu},
         true},
        {"failed unlock advances the normal list instead",
         10,
         true,
         {0, 9, 9, 8, -1, -1, false, false, false, Menu},
         {0, 10, 10, 10, -1, -1, false, false, false, Menu},
         true},
        {"unlock past the side list's end advances to a missing normal level",
         0,
         false,
         {0, 19, 19, 19, 2, 2, false, false, false, Game},
         {0, 20, 20, 20, 2, 2, false, false, false, Last},
         true},
        {"pending side level is offered again",
         0,
         false,
         {0, 14, 14, 14, 0, 1, true, false, false, Menu},
         {1, 14, 14, 14, 1, 1, true, false, false, Menu},
         true},
        {"pending side level that failed and is known: nothing moves",
         0,
         true,
         {0, 14, 14, 14, 0, 1, true, false, false, Menu},
         {0, 14, 14, 14, 0, 1, true, false, false, Menu},
         true},
        {"pending side level that failed and is unknown: last-level screen in side mode",
         0,
         true,
         {0, 14, 14, 14, 5, 5, true, false, false, Game},
         {1, 14, 14, 14, 5, 5, true, false, false, Last},
         true},

        {"older side level replayed: next side level",
         0,
         false,
         {1, 5, 12, 12, 0, 2, false, false, true, Menu},
         {1, 5, 12, 12, 1, 2, false, false, false, Menu},
         false},
        {"pending side level finished: back to the next normal level",
         0,
         false,
         {1, 9, 9, 9, 0, 0, true, true, false, Menu},
         {0, 10, 10, 9, 0, 0, false, true, true, Menu},
         false},
        {"pending side level finished before a missing normal level",
         0,
         false,
         {1, 19, 19, 19, 3, 3, true, false, false, Game},
         {0, 20, 20, 19, 3, 3, false, false, true, Last},
         false},
        {"newest side level replayed: back to the highest normal level",
         0,
         false,
         {1, 5, 12, 12, 2, 2, false, false, true, Menu},
         {0, 12, 12, 12, 2, 2, false, false, false, Menu},
         false},
    };
    // The rows share one catalogue, and side levels fetched by one row stay for the next. The row
    // with an unknown side level uses index 5, past the three the backend serves, so no earlier
    // row can have fetched it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSideLevel(c.showSideLevel);
        // Planted just before the run, since one scripted answer serves one request; the row must
        // therefore be one that asks.
        if (c.sideListFails) dev.Script({{"path", SideListPath}, {"status", 500}, {"body", "{}"}});
        int requests = SideRequests();
        c.before.Store();
        Finish();
        EXPECT_EQ(Place::Load(), c.after);
        EXPECT_EQ(SideRequests() - requests, c.asksSideList ? 1 : 0);
    }
}

TEST_F(Progression, UnlockedSideLevelComesFromTheNextPositionOfTheSideList) {
    // The record at side 1 is replaced by the backend's puzzle at that position (its second, id 100002).
    ShowSideLevel(10);
    // With 0 as the highest side level, the next is 1. The constructor put id 777 there, and the
    // unlock asks the backend all the same.
    Place{0, 9, 9, 9, 0, 0, false, false, false, Game}.Store();
    Finish();
    ASSERT_TRUE(Side().count(1));
    EXPECT_EQ(Side().at(1)->ID, 100002);
    EXPECT_EQ(Place::Load(), (Place{1, 9, 9, 9, 1, 1, true, true, false, Game}));

    // Runs on from the place just reached: the pending side level is finished, the normal list
    // moves from 9 to 10, and MinSideLevelStartLevel stays at 9.
    Finish();
    EXPECT_EQ(Place::Load(), (Place{0, 10, 10, 9, 1, 1, false, true, true, Game}));
}

// RefreshHighestLevel returns the next panel instead of storing it, so DefaultPanel stays Menu in
// these rows. Two more results differ from the full progression: a finished pending level leaves
// CompleteNewSide unset, and the newest side level goes back to normal index 5, not to the
// highest, 12.
TEST_F(Progression, StepWithoutSideUnlock) {
    struct Case {
        const char* name;
        Place before, after;
        GEnum::DefaultPanel panel;
    };
    const Case cases[] = {
        {"older side level replayed: next side level",
         {1, 5, 12, 12, 0, 2, false, false, false, Menu},
         {1, 5, 12, 12, 1, 2, false, false, false, Menu},
         GEnum::DefaultPanel::Game},
        {"pending side level: back to the next normal level",
         {1, 9, 9, 9, 0, 0, true, false, false, Menu},
         {0, 10, 10, 9, 0, 0, false, false, false, Menu},
         GEnum::DefaultPanel::Game},
        {"pending side level before a missing normal level",
         {1, 19, 19, 19, 0, 0, true, false, false, Menu},
         {0, 20, 20, 19, 0, 0, false, false, false, Menu},
         GEnum::DefaultPanel::LastLevel},
        {"newest side level: normal mode, the normal index stays",
         {1, 5, 12, 12, 2, 2, false, false, false, Menu},
         {0, 5, 12, 12, 2, 2, false, false, false, Menu},
         GEnum::DefaultPanel::Game},
        {"older normal level replayed",
         {0, 4, 12, 12, -1, -1, false, false, false, Menu},
         {0, 5, 12, 12, -1, -1, false, false, false, Menu},
         GEnum::DefaultPanel::Game},
        {"newest level 10 advances without asking for a side level",
         {0, 9, 9, 9, -1, -1, false, false, false, Menu},
         {0, 10, 10, 10, -1, -1, false, false, false, Menu},
         GEnum::DefaultPanel::Game},
        {"newest level 20 without a level 21",
         {0, 19, 19, 19, -1, -1, false, false, false, Menu},
         {0, 20, 20, 20, -1, -1, false, false, false, Menu},
         GEnum::DefaultPanel::LastLevel},
    };
    // No lower bound here, so level 10 would qualify for a side level; that none is asked for
    // comes from the call itself.
    ShowSideLevel(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before.Store();
        EXPECT_EQ(LevelManager::Instance().RefreshHighestLevel(true), c.panel);
        EXPECT_EQ(Place::Load(), c.after);
    }
    EXPECT_EQ(SideRequests(), 0);
}

TEST_F(Progression, LevelSetUpBecomesTheCurrentOneOfItsList) {
    struct Case {
        const char* name;
        GEnum::LevelType type;
        std::int64_t index;
        std::int64_t normal, side;
    };
    const Case cases[] = {
        {"normal", GEnum::LevelType::Normal, 7, 7, 1},
        {"side", GEnum::LevelType::Side, 4, 3, 4},
        {"category changes neither index", GEnum::LevelType::Category, 9, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are put back for each row. 3 and 1 differ from the indices set up, 7, 4 and 9, so a
        // write to the wrong list shows.
        StatusUtil::CurrentNormalLevelIndex(3);
        StatusUtil::CurrentSpecialLevelIndex(1);
        LevelData level;
        level.ID = 400 + static_cast<int>(c.index);
        level.Index = c.index;
        level.LevelType = c.type;
        LevelManager::Instance().RefreshPlayingLevel(level, 2);
        EXPECT_EQ(StatusUtil::CurrentNormalLevelIndex(), c.normal);
        EXPECT_EQ(StatusUtil::CurrentSpecialLevelIndex(), c.side);
        // The id and the difficulty are stored for a category level too, though its place in
        // neither list moves.
        EXPECT_EQ(StatusUtil::CurrentLevelDataID(), level.ID);
        EXPECT_EQ(StatusUtil::CurrentDiffIndex(), 2);
    }
}

}  // namespace
