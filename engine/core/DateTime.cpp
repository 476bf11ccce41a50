/*
 * Converts between Unix seconds and calendar fields, and prints those fields through letter
 * patterns. The calendar work rests on one day number, counted from 1970-01-01: FromUnixSeconds
 * splits it into a date, while ToUnixSeconds, DayOfYear and DayOfWeek build it again from the
 * fields. Fields hold local time, so the offset is added on the way in and taken off on the way
 * out. ToString first expands a one-letter format into a full pattern, then walks it run by run.
 * LocalNow takes the machine's clock and offset through the same path; SimpleTypeName stands apart
 * and shortens type names.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Format.h"

namespace engine {

// Counts years from March, so the leap day falls at the end of a year and month lengths before it
// don't shift. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
// + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays in 0..399: year -1 gives era -1 and yoe
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0, 31, 61 and
    // so on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil with the same March-based years. Day 0 gives era 4, doe 135080, yoe 369,
// doy 306 and mp 10, which is 1 January; the year moves from 1969 to 1970 because January and
// February belong to the next civil year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: for doe 146096 it gives 145999 / 365 = 399, where 146000 would give year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Expects a month of 1 to 12.
    return m == 2 && IsLeapYear(y) ? 29 : days[(m - 1) % 12];
}

DateTime DateTime::FromUnixSeconds(double seconds, int offsetMinutes) {
    double local = seconds + offsetMinutes * 60.0;
    double whole = std::floor(local);
    auto total = static_cast<std::int64_t>(whole);
    // Integer division rounds towards zero, so negative totals are rounded down by hand to keep
    // rem in 0..86399. One second before 1970 gives days = -1 and rem = 86399, which is 23:59:59
    // on 31 December 1969.
    std::int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    std::int64_t rem = total - days * 86400;
    DateTime d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rem / 3600);
    d.minute = static_cast<int>(rem / 60 % 60);
    d.second = static_cast<int>(rem % 60);
    d.ticks = static_cast<int>(std::llround((local - whole) * 1e7));
    // A fraction just below one second can round up to 10,000,000; it is capped so that ticks
    // stays within the second and no carry into the other fields is needed.
    if (d.ticks > 9'999'999) d.ticks = 9'999'999;
    d.offsetMinutes = offsetMinutes;
    return d;
}

double DateTime::ToUnixSeconds() const {
    std::int64_t days = DaysFromCivil(year, month, day);
    double s = static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) + ticks / 1e7;
    return s - offsetMinutes * 60.0;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
    std::int64_t days = DaysFromCivil(year, month, day);
    // Adding 7 before the last remainder keeps days before 1970 positive: day -1 gives (-1 + 7 +
    // 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

namespace {
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width is a minimum, so longer numbers are kept whole: Pad(2024, 3) is "2024".
std::string Pad(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

// An empty result marks an unknown letter, and ToString turns it into a FormatError. Quoted parts
// are copied as they stand, which keeps letters such as T and Z from being read as fields.
std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz";
        default:
            return {};
    }
}
}  // namespace

std::string DateTime::ToString(std::string_view fmt) const {
    if (fmt.empty()) fmt = "G";
    // A single letter names a standard pattern, so "d" is a whole date. To get a lone custom
    // field, write "%d", which prints just the day.
    if (fmt.size() == 1) {
        auto p = StandardPattern(fmt[0]);
        if (p.empty()) throw FormatError("unknown date format '" + std::string(fmt) + "'");
        fmt = p;
    } else if (fmt.size() == 2 && fmt[0] == '%') {
        fmt.remove_prefix(1);
    }
    std::string out;
    for (std::size_t i = 0; i < fmt.size();) {
        char c = fmt[i];
        // n is the length of the run of equal characters and also how far i moves on; cases that
        // consume a different amount overwrite it.
        std::size_t n = 1;
        while (i + n < fmt.size() && fmt[i + n] == c) ++n;
        switch (c) {
            case 'y':
                if (n == 1)
                    out += std::to_string(year % 100);
                else if (n == 2)
                    out += Pad(year % 100, 2);
                else
                    out += Pad(year, static_cast<int>(n));
                break;
            case 'M':
                if (n == 1)
                    out += std::to_string(month);
                else if (n == 2)
                    out += Pad(month, 2);
                else if (n == 3)
                    out += std::string(MonthNames[month - 1]).substr(0, 3);
                else
                    out += MonthNames[month - 1];
                break;
            case 'd':
                if (n == 1)
                    out += std::to_string(day);
                else if (n == 2)
                    out += Pad(day, 2);
                else if (n == 3)
                    out += std::string(DayNames[DayOfWeek()]).substr(0, 3);
                else
                    out += DayNames[DayOfWeek()];
                break;
            case 'H':
                out += n == 1 ? std::to_string(hour) : Pad(hour, 2);
                n = std::min<std::size_t>(n, 2);
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                int h12 = hour % 12 == 0 ? 12 : hour % 12;
                out += n == 1 ? std::to_string(h12) : Pad(h12, 2);
                break;
            }
            case 'm':
                out += n == 1 ? std::to_string(minute) : Pad(minute, 2);
                break;
            case 's':
                out += n == 1 ? std::to_string(second) : Pad(second, 2);
                break;
            case 'f':
            case 'F': {
                // Digits are cut, not rounded: ticks 1239999 with "fff" gives "123". 'F' also
                // drops trailing zeros, and the dot before it when nothing is left, so "ss.FFF" at
                // a whole second prints only the seconds.
                std::size_t digits = std::min<std::size_t>(n, 7);
                std::string frac = Pad(ticks, 7).substr(0, digits);
                if (c == 'F') {
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                    if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += frac;
                break;
            }
            case 't':
                out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            case 'z': {
                // The sign is written apart from the size, so that hours and minutes divide as
                // positive numbers: -330 with "zzz" gives "-05:30".
                int off = offsetMinutes;
                char sign = off < 0 ? '-' : '+';
                off = off < 0 ? -off : off;
                out += sign;
                if (n == 1)
                    out += std::to_string(off / 60);
                else
                    out += Pad(off / 60, 2);
                if (n >= 3) out += ":" + Pad(off % 60, 2);
                break;
            }
            case 'K': {
                int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
                out += (offsetMinutes < 0 ? "-" : "+") + Pad(off / 60, 2) + ":" + Pad(off % 60, 2);
                break;
            }
            case '\'':
            case '"': {
                // The text up to the same kind of quote is copied unread, so the other kind may
                // appear inside. n then covers both quotes, replacing the run length.
                std::size_t end = fmt.find(c, i + 1);
                if (end == std::string_view::npos) throw FormatError("unterminated quote in date format");
                out.append(fmt.substr(i + 1, end - i - 1));
                n = end - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= fmt.size()) throw FormatError("trailing backslash in date format");
                out += fmt[i + 1];
                n = 2;
                break;
            case '%':
                n = 1;
                break;
            default:
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

}  // namespace engine

#include <cxxabi.h>
#include <sys/time.h>

#include <ctime>

namespace engine {

DateTime LocalNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::time_t t = tv.tv_sec;
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, so 19800 becomes 330 minutes. localtime_r serves only
    // for this offset; FromUnixSeconds adds it to the UTC seconds.
    int offset = static_cast<int>(local.tm_gmtoff / 60);
    return DateTime::FromUnixSeconds(static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6, offset);
}

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used. The string copies the text before the
    // buffer, which __cxa_demangle allocates with malloc, is freed.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments go first, because they may contain "::" themselves: "a::Box<b::Item>"
    // becomes "a::Box", then "Box".
    if (auto lt = name.find('<'); lt != std::string::npos) name = name.substr(0, lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
