/*
 * Turns a replaceable clock and time zone into local date-times, second counts, date strings and
 * count-down texts. UnixNow reads the clock and ToLocal applies the zone's offset at the given
 * moment; Now and GetCurDate build on these two. One mutex guards the shared clock and zone. The
 * readers copy what they need under it and make the call after releasing it.
 */
#include "core/TimeTool.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/core/Format.h"

namespace {

double SystemNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

struct TimeState {
    std::mutex mutex;
    TimeTool::Clock clock = SystemNow;
    std::shared_ptr<const TimeZone> zone = std::make_shared<SystemTimeZone>();
};

// Built on first use, so a call made while other static objects are being initialised still finds
// a ready state.
TimeState& State() {
    static TimeState state;
    return state;
}

std::string D2(std::int64_t v) {
    return engine::Format("{0:D2}", v);
}

}  // namespace

int SystemTimeZone::OffsetMinutesAt(double unixSeconds) const {
    // Rounding down keeps moments before 1970 in their own second: -0.5 becomes -1, where a plain
    // cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes for UTC+5:30.
    return static_cast<int>(local.tm_gmtoff / 60);
}

void TimeTool::SetClock(Clock clock) {
    std::lock_guard lock(State().mutex);
    // An empty function restores the system clock, so UnixNow has something to call whatever is
    // passed here.
    State().clock = clock ? std::move(clock) : Clock(SystemNow);
}

void TimeTool::SetTimeZone(std::shared_ptr<const TimeZone> zone) {
    std::lock_guard lock(State().mutex);
    State().zone = zone ? std::move(zone) : std::make_shared<SystemTimeZone>();
}

void TimeTool::ResetClockAndZone() {
    SetClock(nullptr);
    SetTimeZone(nullptr);
}

double TimeTool::UnixNow() {
    Clock clock;
    {
        // The mutex is not recursive: a clock that itself calls TimeTool would deadlock if it ran
        // inside this block.
        std::lock_guard lock(State().mutex);
        clock = State().clock;
    }
    return clock();
}

engine::DateTime TimeTool::ToLocal(double unixSeconds) {
    std::shared_ptr<const TimeZone> zone;
    {
        // The copied pointer keeps the zone alive even if another thread replaces it before
        // OffsetMinutesAt returns.
        std::lock_guard lock(State().mutex);
        zone = State().zone;
    }
    return engine::DateTime::FromUnixSeconds(unixSeconds, zone->OffsetMinutesAt(unixSeconds));
}

engine::DateTime TimeTool::Now() {
    return ToLocal(UnixNow());
}

namespace {
std::uint32_t ToUint32(double seconds) {
    // Written as a negation so that NaN also gives 0. Together with the upper clamp to 4294967295
    // this keeps the cast in range; an out-of-range cast is undefined.
    if (!(seconds > 0)) return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(seconds);
}
}  // namespace

std::uint32_t TimeTool::GetUtcSecond() {
    return ToUint32(UnixNow());
}

std::uint32_t TimeTool::GetUtcSecond(const engine::DateTime& dateTime) {
    return ToUint32(dateTime.ToUnixSeconds());
}

engine::DateTime TimeTool::GetDatetimeFromUtcsecond(double seconds) {
    return ToLocal(seconds);
}

std::string TimeTool::UtcsecondToMDYHMS(double seconds, std::string_view format) {
    return GetDatetimeFromUtcsecond(seconds).ToString(format);
}

// Compares the fields as they stand, without bringing the two values to a common offset.
bool TimeTool::IsSameDay(const engine::DateTime& a, const engine::DateTime& b) {
    return a.year == b.year && a.DayOfYear() == b.DayOfYear();
}

bool TimeTool::IsSecondDay(double first, double second) {
    auto a = ToLocal(first), b = ToLocal(second);
    // Day numbers make month and year ends work: 1 March minus 28 February is 1 in a common year.
    // Clock times play no part, so 00:01 and 23:59 of the evening before count as successive days.
    return engine::DaysFromCivil(a.year, a.month, a.day) - engine::DaysFromCivil(b.year, b.month, b.day) == 1;
}

std::string TimeTool::GetCurDate() {
    return Now().ToString("yyyyMMdd");
}

std::vector<std::string> TimeTool::GetDateByMonth(const std::vector<std::string>& dates, int year,
                                                  int month) {
    std::vector<std::string> found;
    // Zero padding matches the digits in the text: year 2024 and month 3 look for "2024" followed
    // by "03".
    const std::string y = engine::Format("{0:D4}", year), m = D2(month);
    for (const auto& d : dates) {
        // One short entry makes the whole call throw, even when earlier entries matched.
        if (d.size() < 6) throw std::invalid_argument("date '" + d + "' has fewer than six digits");
        if (d.compare(0, 4, y) == 0 && d.compare(4, 2, m) == 0) found.push_back(d);
    }
    return found;
}

std::string TimeTool::FormatSecondToDHM(std::int64_t seconds, std::string_view format) {
    // 93784 seconds give "01", "02" and "03": one day, two hours, three minutes; the last 4
    // seconds are dropped.
    auto days = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds) / 86400.0f));
    auto hours = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds % 86400) / 3600.0f));
    auto minutes = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds % 3600) / 60.0f));
    return engine::Format(format, D2(days), D2(hours), D2(minutes));
}

std::string TimeTool::FormatSecondToHM(std::int64_t seconds, std::string_view format) {
    // Hours are not wrapped into days: 90000 seconds give "25" and "00".
    auto hours = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds) / 3600.0f));
    auto minutes = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds % 3600) / 60.0f));
    return engine::Format(format, D2(hours), D2(minutes));
}

std::string TimeTool::FormatSecondToHMS(std::int64_t seconds, std::string_view format) {
    auto hours = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds) / 3600.0f));
    auto minutes = static_cast<std::int64_t>(std::floor(static_cast<float>(seconds % 3600) / 60.0f));
    return engine::Format(format, D2(hours), D2(minutes), D2(seconds % 60));
}

std::string TimeTool::FormatSecondToMMSS(std::int64_t seconds, std::string_view format) {
    // Minutes run past 59: 3725 seconds give "62" and "05".
    return engine::Format(format, D2(seconds / 60), D2(seconds % 60));
}
