// engine/core/DateTime.h: a civil date and time with custom formats in the invariant culture.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int ticks = 0;          // 100-nanosecond units within the second, 0..9'999'999
    int offsetMinutes = 0;  // offset from UTC of this local time

    // Seconds since 1970-01-01 00:00 UTC shown at the given offset from UTC.
    static DateTime FromUnixSeconds(double seconds, int offsetMinutes = 0);
    double ToUnixSeconds() const;
    int DayOfYear() const;  // 1-based
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Custom format ("yyyy_MM_dd_HH_mm_ss_ffff", "H:mm:ss") or a standard one-letter format
    // ("d", "T", "t", "D", "g", "G", "s", "u", "o"). Throws FormatError for an unknown one-letter format.
    std::string ToString(std::string_view format = "G") const;
    bool operator==(const DateTime&) const = default;
};

// Days since 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace engine

namespace engine {
// The machine's local time now, with its offset from UTC.
DateTime LocalNow();
// The class name of a type without namespaces or template arguments ("AdManager").
std::string SimpleTypeName(const std::type_info& type);
}  // namespace engine
