// core/TimeTool.h: seconds since 1970, local days and dates, count-down texts. The clock and the time zone
// can be replaced (tests, the phone-date switch); local results always use the zone's offset at that moment.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

// The offset from UTC of local time at a moment.
class TimeZone {
public:
    virtual ~TimeZone() = default;
    virtual int OffsetMinutesAt(double unixSeconds) const = 0;
};

// The machine's zone ($TZ or /etc/localtime), daylight saving included.
class SystemTimeZone : public TimeZone {
public:
    int OffsetMinutesAt(double unixSeconds) const override;
};

class TimeTool {
public:
    using Clock = std::function<double()>;  // seconds since 1970-01-01 00:00 UTC

    static void SetClock(Clock clock);
    static void SetTimeZone(std::shared_ptr<const TimeZone> zone);
    // Back to the system clock and zone.
    static void ResetClockAndZone();

    static double UnixNow();
    static engine::DateTime Now();  // local
    static engine::DateTime ToLocal(double unixSeconds);

    // Seconds since 1970-01-01 00:00 UTC, now or at `dateTime` (whose offset says where it is local);
    // moments before 1970 give 0.
    static std::uint32_t GetUtcSecond();
    static std::uint32_t GetUtcSecond(const engine::DateTime& dateTime);
    // The local date-time of that moment.
    static engine::DateTime GetDatetimeFromUtcsecond(double seconds);
    static std::string UtcsecondToMDYHMS(double seconds, std::string_view format);
    // Same year and same day of the year.
    static bool IsSameDay(const engine::DateTime& a, const engine::DateTime& b);
    // The local date of `first` is the day after the local date of `second`.
    static bool IsSecondDay(double first, double second);
    // Today's local date, "yyyyMMdd".
    static std::string GetCurDate();
    // The eight-digit dates of `dates` in that year and month, in order; a date shorter than six digits
    // fails.
    static std::vector<std::string> GetDateByMonth(const std::vector<std::string>& dates, int year,
                                                   int month);

    // Count-down texts: each number with at least two digits, placed as arguments 0, 1, 2 of `format`.
    static std::string FormatSecondToDHM(std::int64_t seconds, std::string_view format);
    static std::string FormatSecondToHM(std::int64_t seconds, std::string_view format);
    static std::string FormatSecondToHMS(std::int64_t seconds, std::string_view format);
    static std::string FormatSecondToMMSS(std::int64_t seconds, std::string_view format);

    TimeTool() = delete;
};
