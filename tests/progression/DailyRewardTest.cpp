// The daily login calendar: one prize per local calendar day from the eighth normal level on, the rows of a
// streak, a missed day starting over, a clock set back, and days that follow the player's own zone.
#include "CaseNames.h"
#include "CoreDataFixture.h"
#include "GameFixture.h"
#include "core/TemplateService.h"
#include "progression/DailyRewardManager.h"

namespace {

// A local wall-clock moment: days after 2026-03-02, then hours and minutes.
struct Local {
    // A moment is written as {day, hour} or {day, hour, minute}: {1, 0, 30} is 00:30 on
    // 2026-03-03.
    int day;
    int hour;
    int minute = 0;
};

constexpr double Mar2 = 1772409600;  // 2026-03-02 00:00 UTC

class DailyRewardTest : public GameTest {
protected:
    // Index 7 is the eighth normal level, the first at which the calendar shows. A zone must be
    // set before any call of At, which reads its offset.
    DailyRewardTest() {
        TemplateService::Instance().Init();
        StatusUtil::HighestNormalLevelIndex(7);
        Zone(0);
    }
    // Replaces the zone and points the clock at _now. The clock reads _now at each call, so At can
    // move the time later without setting the clock again.
    void Zone(int offsetMinutes, std::vector<TransitionZone::Change> changes = {}) {
        _zone = std::make_shared<TransitionZone>(offsetMinutes, std::move(changes));
        TimeTool::SetClock([this] { return _now; });
        TimeTool::SetTimeZone(_zone);
    }
    // Sets the clock to a local moment of the zone.
    void At(Local l) {
        // The local time is first counted as if it were UTC; the offset comes off in the next two
        // steps.
        double local = Mar2 + l.day * 86400.0 + l.hour * 3600.0 + l.minute * 60.0;
        // The offset depends on the UTC moment, which is what is being looked for. The first
        // look-up uses the local time for it, the second uses the corrected guess, which matters
        // close to a clock change. In UTC-5, 23:30 on day 0 becomes 04:30 UTC on day 1.
        double guess = local - _zone->OffsetMinutesAt(local) * 60.0;
        _now = local - _zone->OffsetMinutesAt(guess) * 60.0;
    }
    // A start of the app and a level start's check, as the game screen runs it: the row claimed, or -1 when
    // the calendar does not show.
    int LevelStart() {
        // Restarting each time means that a streak can continue only through what was stored, not
        // through what the manager still remembers.
        Restart();
        TemplateService::Instance().Init();
        auto& daily = DailyRewardManager::Instance();
        daily.Init();
        if (!daily.CanReward()) return -1;
        std::int32_t row = -1;
        // The row comes back through the argument and is taken before Reward books the claim.
        auto prize = daily.GetReward(row);
        if (!prize) return -1;
        daily.Reward();
        return row;
    }
    // Reads the stored text itself and not the manager, so the tests see what the next start will
    // find.
    DailyRewardSaveData Stored() { return DailyRewardSaveData::FromJson(StatusUtil::DailyRewardDataStr()); }

    std::shared_ptr<TransitionZone> _zone;
};

// Starts and rows go in pairs. The stored count is separate because it goes on rising after the
// row has stopped at 7.
struct StreakCase {
    const char* name;
    int offsetMinutes;
    std::vector<Local> starts;
    std::vector<int> rows;  // per start; -1: no calendar
    int storedTimes;        // RewardTimes afterwards
};

class Streak : public DailyRewardTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(Streak, RowsPerLevelStart) {
    const auto& c = GetParam();
    Zone(c.offsetMinutes);
    std::vector<int> rows;
    for (const auto& s : c.starts) {
        At(s);
        rows.push_back(LevelStart());
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(Stored().RewardTimes, c.storedTimes);
}

std::vector<Local> Days(int n) {
    std::vector<Local> days;
    for (int d = 0; d < n; ++d) days.push_back({d, 10});
    return days;
}

// The UTC-5 cases separate local from UTC days. 23:30 and 00:30 are 04:30 and 05:30 on one UTC
// day, yet two prizes are due; 08:00 and 22:00 fall on two UTC days, yet only one is. The last
// case is the reverse: its starts lie 26 hours apart on neighbouring UTC days, but a whole local
// day was missed, so the row returns to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Streak,
    ::testing::Values(
        StreakCase{"three days", 0, Days(3), {0, 1, 2}, 3},
        StreakCase{"a missed day starts over", 0, {{0, 10}, {1, 10}, {3, 10}}, {0, 1, 0}, 1},
        StreakCase{"twice on one day", 0, {{0, 8}, {0, 21}}, {0, -1}, 1},
        StreakCase{"from day eight on the eighth row", 0, Days(10), {0, 1, 2, 3, 4, 5, 6, 7, 7, 7}, 10},
        StreakCase{"late evening then early morning, UTC-5", -300, {{0, 23, 30}, {1, 0, 30}}, {0, 1}, 2},
        StreakCase{"morning and evening of one day, UTC-5", -300, {{0, 8}, {0, 22}}, {0, -1}, 1},
        StreakCase{"morning and evening of one day, UTC+9", 540, {{0, 7}, {0, 23}}, {0, -1}, 1},
        StreakCase{"a gap in UTC+9", 540, {{0, 23}, {2, 1}}, {0, 0}, 1}),
    testsupport::ByName());

TEST_F(DailyRewardTest, TheCalendarWaitsForTheEighthNormalLevel) {
    At({0, 10});
    StatusUtil::HighestNormalLevelIndex(6);
    EXPECT_EQ(LevelStart(), -1);
    // The same day still gives its prize, so the refusal before it has not used the day up.
    StatusUtil::HighestNormalLevelIndex(7);
    EXPECT_EQ(LevelStart(), 0);
}

TEST_F(DailyRewardTest, FromDayEightTheEighthCellIsTodayAndTheFirstSevenClaimed) {
    for (const auto& d : Days(8)) {
        At(d);
        ASSERT_NE(LevelStart(), -1);
    }
    // Day index 8 is the ninth day of the streak. The manager is started by hand, because
    // LevelStart would claim today's prize before the cells could be read.
    At({8, 10});
    Restart();
    TemplateService::Instance().Init();
    DailyRewardManager::Instance().Init();
    auto cells = DailyRewardManager::Instance().GetDailyRewadData();
    ASSERT_EQ(cells.size(), 8u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(cells[i].IsUnlock) << i;
        EXPECT_FALSE(cells[i].IsToday) << i;
    }
    // The eighth row was already claimed the day before, but it repeats, so its cell must be open
    // again.
    EXPECT_TRUE(cells[7].IsToday);
    EXPECT_FALSE(cells[7].IsUnlock);
    std::int32_t row = -1;
    auto prize = DailyRewardManager::Instance().GetReward(row);
    ASSERT_TRUE(prize);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(prize->ItemType, GEnum::ItemType::Coin);
    EXPECT_EQ(prize->ItemParam, "100");
}

TEST_F(DailyRewardTest, AClockSetBackKeepsTheStreakAndOffersNothingUntilItPassesTheLastClaim) {
    At({0, 10});
    ASSERT_EQ(LevelStart(), 0);
    At({1, 10});
    ASSERT_EQ(LevelStart(), 1);
    // An earlier day than the last claim is neither a missed day nor a new one: nothing is offered
    // and the count of 2 stays.
    At({0, 12});
    EXPECT_EQ(LevelStart(), -1);
    EXPECT_EQ(Stored().RewardTimes, 2) << "set back: no reset";
    At({1, 11});
    EXPECT_EQ(LevelStart(), -1) << "already claimed that day";
    At({2, 9});
    EXPECT_EQ(LevelStart(), 2);
}

TEST_F(DailyRewardTest, ADaylightSavingChangeKeepsConsecutiveDaysConsecutive) {
    // Clocks go forward at 2026-03-29 01:00 UTC (+1 h to +2 h), back at 2026-10-25 01:00 UTC.
    const double forward = 1774746000, back = 1792890000;
    Zone(60, {{forward, 120}, {back, 60}});
    // Days after 2026-03-02: 26 is March 28 and 236 is October 24.
    const int mar28 = 26, oct24 = 236;
    std::vector<int> rows;
    // The first two starts are only 23 hours apart and the last two only 20 minutes, but each
    // falls on a new local day.
    for (Local l : {Local{mar28, 23, 50}, Local{mar28 + 1, 23, 50}, Local{mar28 + 2, 0, 10}}) {
        At(l);
        rows.push_back(LevelStart());
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
    rows.clear();
    // From 00:10 to 23:50 on the next day is 48 hours and 40 minutes here, so counting in spans of
    // 24 hours would see a missed day. The months since March do break the streak, which is why
    // the rows begin at 0 again.
    for (Local l : {Local{oct24, 0, 10}, Local{oct24 + 1, 23, 50}, Local{oct24 + 2, 0, 10}}) {
        At(l);
        rows.push_back(LevelStart());
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2})) << "a 25-hour day is still one day";
}

TEST_F(DailyRewardTest, TheRecordIsStoredAsJsonWithItsTwoMembersInOrder) {
    At({0, 10});
    ASSERT_EQ(LevelStart(), 0);
    // The whole text is compared, so member order and spacing count too. The time is cut to whole
    // seconds.
    EXPECT_EQ(
        StatusUtil::DailyRewardDataStr(),
        "{\"LastRewardDate\":" + std::to_string(static_cast<std::uint32_t>(_now)) + ",\"RewardTimes\":1}");
    // Text that cannot be parsed reads as an empty record and the streak starts from nothing.
    StatusUtil::DailyRewardDataStr("not json");
    EXPECT_EQ(Stored().RewardTimes, 0);
}

}  // namespace
