// Local dates and times with an injected clock and zone, across daylight-saving changes; count-down texts.
#include <cstdlib>

#include "CoreDataFixture.h"
#include "core/TimeTool.h"
#include "core/Util.h"

using engine::DateTime;

namespace {
// Central European time in 2024: +1, +2 from 2024-03-31 01:00 UTC, +1 again from 2024-10-27 01:00 UTC.
const double SpringChange = DateTime{2024, 3, 31, 1, 0, 0}.ToUnixSeconds();
// Without an eighth argument the fields are read as UTC; where a test passes one, it is the offset
// in minutes.
const double AutumnChange = DateTime{2024, 10, 27, 1, 0, 0}.ToUnixSeconds();

// The leading 60 holds before the first change, and each entry gives the moment from which its
// offset applies. Second 0 in 1970 lies before both entries and so gets +01:00.
std::shared_ptr<TimeZone> CentralEurope() {
    return std::make_shared<TransitionZone>(
        60, std::vector<TransitionZone::Change>{{SpringChange, 120}, {AutumnChange, 60}});
}
}  // namespace

// TimeTool keeps its clock and zone as static state, so the constructor installs the zone for each
// test and the destructor resets both; otherwise they would leak into later tests.
class TimeToolTest : public ::testing::Test {
protected:
    TimeToolTest() { TimeTool::SetTimeZone(CentralEurope()); }
    ~TimeToolTest() override { TimeTool::ResetClockAndZone(); }
    // Freezes the clock: the lambda holds a copy of the number and returns that same moment until
    // At is called again.
    void At(double unixSeconds) {
        TimeTool::SetClock([unixSeconds] { return unixSeconds; });
    }
};

TEST_F(TimeToolTest, LocalTimeFollowsTheOffsetOfEachMoment) {
    // The cases sit one second apart around each change: the local clock jumps from 01:59:59 to
    // 03:00:00 in spring and drops from 02:59:59 to 02:00:00 in autumn.
    const std::pair<double, const char*> cases[] = {{SpringChange - 1, "2024-03-31 01:59:59 +01:00"},
                                                    {SpringChange, "2024-03-31 03:00:00 +02:00"},
                                                    {AutumnChange - 1, "2024-10-27 02:59:59 +02:00"},
                                                    {AutumnChange, "2024-10-27 02:00:00 +01:00"},
                                                    {0, "1970-01-01 01:00:00 +01:00"}};
    for (const auto& [t, text] : cases) {
        auto local = TimeTool::GetDatetimeFromUtcsecond(t);
        EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm:ss zzz"), text);
        // 02:00:00 on 27 October happens twice, an hour apart, so the way back to seconds depends
        // on the offset that the local value carries.
        EXPECT_EQ(TimeTool::GetUtcSecond(local), static_cast<std::uint32_t>(t)) << text;
    }
    // Summer and winter moments both give true seconds since 1970, whatever the offset.
    At(AutumnChange - 3600);
    EXPECT_EQ(TimeTool::GetUtcSecond(), static_cast<std::uint32_t>(AutumnChange - 3600));
    // A moment before 1970 gives 0 instead of wrapping round to a huge unsigned number.
    EXPECT_EQ(TimeTool::GetUtcSecond(DateTime{1969, 12, 31, 23, 0, 0}), 0u);
}

TEST_F(TimeToolTest, IsSecondDayComparesLocalDates) {
    auto local = [](int y, int mo, int d, int h, int mi, int offset) {
        return DateTime{y, mo, d, h, mi, 0, 0, offset}.ToUnixSeconds();
    };
    struct Case {
        double first, second;
        bool expected;
    };
    // The later moment comes first. Elapsed seconds cannot decide the answer: the first pair is
    // one hour apart and the autumn pair 48 hours 20 minutes, yet both cross from one date to the
    // next.
    const Case cases[] = {
        {local(2024, 3, 31, 0, 30, 60), local(2024, 3, 30, 23, 30, 60), true},  // one hour apart, two dates
        {local(2024, 10, 27, 23, 30, 60), local(2024, 10, 26, 0, 10, 120), true},  // across the autumn change
        {local(2024, 3, 31, 23, 0, 120), local(2024, 3, 31, 0, 10, 60), false},    // the same date
        {local(2024, 4, 2, 0, 0, 120), local(2024, 3, 31, 23, 59, 120), false},    // two days
        {local(2025, 1, 1, 0, 5, 60), local(2024, 12, 31, 23, 55, 60), true},      // across a year
        {local(2024, 3, 30, 23, 30, 60), local(2024, 3, 31, 0, 30, 60), false}};   // the wrong way round
    for (const auto& c : cases) EXPECT_EQ(TimeTool::IsSecondDay(c.first, c.second), c.expected);
    EXPECT_TRUE(TimeTool::IsSameDay(DateTime{2024, 12, 31, 1}, DateTime{2024, 12, 31, 23}));
    // Month and day agree here, so the year has to take part in the comparison.
    EXPECT_FALSE(TimeTool::IsSameDay(DateTime{2024, 12, 31}, DateTime{2023, 12, 31}));
}

TEST_F(TimeToolTest, CurrentDateIsTheLocalCalendarDay) {
    At(DateTime{2024, 3, 30, 23, 30, 0}.ToUnixSeconds());  // 00:30 on the 31st in local time
    EXPECT_EQ(TimeTool::GetCurDate(), "20240331");
    // 21:59 UTC is 23:59 at +02:00, one minute before the local date turns.
    At(DateTime{2024, 10, 26, 21, 59, 0}.ToUnixSeconds());
    EXPECT_EQ(TimeTool::GetCurDate(), "20241026");
}

TEST_F(TimeToolTest, TimestampCountsLocalSecondsSince2020) {
    // The seventh argument counts tenths of a microsecond, so this is 00:00:10.5 local time. One
    // day and ten seconds make 86400 + 10 = 86410 with the half second dropped; the exact form
    // counts milliseconds, 86410.5 * 1000.
    At(DateTime{2020, 1, 2, 0, 0, 10, 5'000'000, 60}.ToUnixSeconds());
    EXPECT_EQ(Util::Timestamp(), 86410);
    EXPECT_DOUBLE_EQ(Util::TimestampExact(), 86410500.0);
}

TEST_F(TimeToolTest, FormatsOfSecondsAndDates) {
    struct Case {
        std::string (*fn)(std::int64_t, std::string_view);
        std::int64_t seconds;
        const char *format, *expected;
    };
    // 90061 seconds. DHM splits off the day and drops the last second; HM has no field for days,
    // so the day goes into the hours, 24 + 1 = 25.
    const std::int64_t dayHourMinuteSecond = 86400 + 3600 + 60 + 1;
    // Fields are padded to two digits but not cut to two: 6000 seconds are 100 minutes and print
    // as 100m00s.
    const Case cases[] = {{TimeTool::FormatSecondToDHM, dayHourMinuteSecond, "{0}:{1}:{2}", "01:01:01"},
                          {TimeTool::FormatSecondToHM, dayHourMinuteSecond, "{0}:{1}", "25:01"},
                          {TimeTool::FormatSecondToMMSS, 59, "{0}:{1}", "00:59"},
                          {TimeTool::FormatSecondToMMSS, 6000, "{0}m{1}s", "100m00s"},
                          {TimeTool::FormatSecondToHMS, 3725, "{0}:{1}:{2}", "01:02:05"},
                          {TimeTool::FormatSecondToDHM, 0, "{0}d {1}h {2}m", "00d 00h 00m"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.seconds, c.format), c.expected) << c.seconds << " " << c.format;
    // With no changes the offset stays 0, so the two texts below are in UTC.
    TimeTool::SetTimeZone(std::make_shared<TransitionZone>(0, std::vector<TransitionZone::Change>{}));
    EXPECT_EQ(TimeTool::UtcsecondToMDYHMS(0.25, "yyyy_MM_dd_HH_mm_ss_ffff"), "1970_01_01_00_00_00_2500");
    EXPECT_EQ(TimeTool::UtcsecondToMDYHMS(1700000000, "yyyy-MM-dd"), "2023-11-14");
}

TEST_F(TimeToolTest, GetDateByMonth) {
    const std::vector<std::string> dates = {"20240105", "20240211", "20231201", "20240130"};
    EXPECT_EQ(TimeTool::GetDateByMonth(dates, 2024, 1), (std::vector<std::string>{"20240105", "20240130"}));
    EXPECT_TRUE(TimeTool::GetDateByMonth(dates, 2022, 1).empty());
    // A date too short to hold a month is an error, not an entry to skip.
    EXPECT_THROW(TimeTool::GetDateByMonth({"2024"}, 2024, 1), std::invalid_argument);
}

// The system zone honours $TZ with daylight saving (a POSIX rule, so no zone database is needed).
TEST(SystemTimeZone, FollowsTheRulesOfTz) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable changes.
    std::string saved = old ? old : "";
    // POSIX counts offsets west of Greenwich as positive, hence -1 for one hour east. Summer time
    // runs from the last Sunday of March, at 02:00 by default, to the last Sunday of October at
    // 03:00, which in 2024 are the two constants above.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    SystemTimeZone zone;
    EXPECT_EQ(zone.OffsetMinutesAt(SpringChange - 1), 60);
    EXPECT_EQ(zone.OffsetMinutesAt(SpringChange), 120);
    EXPECT_EQ(zone.OffsetMinutesAt(AutumnChange - 1), 120);
    EXPECT_EQ(zone.OffsetMinutesAt(AutumnChange), 60);
    // An unset TZ differs from an empty one, so each state is put back as it was. The checks above
    // are EXPECTs, which let a failing test still reach this point.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
