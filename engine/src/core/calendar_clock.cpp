/*
 * Converts between UTC text and seconds since 1970, parses signed clock steps, and keeps a
 * calendar clock that runs on the runtime's real time. A CalendarClock holds a start and a sum of
 * steps, and now adds the run time to them. calendar_now and step_calendar use the clock installed
 * in the current runtime, and install one from the system time if there is none.
 */
#include "engine/core/calendar_clock.hpp"

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, so a leap day falls at the end and shifts no month. January
    // and February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The - 399 makes the division round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01: that date gives era 4 and doe 135080, and 584388 + 135080
    // - 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `pos`.
bool digits(std::string_view t, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > t.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> CalendarClock::parse_instant(std::string_view t, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::int64_t> {
        if (error)
            *error =
                "\"" + std::string(t) + "\" is not a UTC time like 2026-12-24T10:00:00Z: " + why;
        return std::nullopt;
    };
    int y, mo, d, h, mi, s;
    // The length is tested first, so the fixed positions exist. Past this test all six numbers
    // have been set.
    if (t.size() != 20 || !digits(t, 0, 4, y) || t[4] != '-' || !digits(t, 5, 2, mo) ||
        t[7] != '-' || !digits(t, 8, 2, d) || t[10] != 'T' || !digits(t, 11, 2, h) ||
        t[13] != ':' || !digits(t, 14, 2, mi) || t[16] != ':' || !digits(t, 17, 2, s) ||
        t[19] != 'Z')
        return refuse("wrong form");
    if (mo < 1 || mo > 12) return refuse("no month " + std::to_string(mo));
    // Needs the month already checked, since days_in_month uses it as an index.
    if (d < 1 || d > days_in_month(y, mo)) return refuse("no such day in that month");
    if (h > 23 || mi > 59 || s > 59) return refuse("no such time of day");
    return days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
           h * 3600 + mi * 60 + s;
}

std::optional<std::int64_t> CalendarClock::parse_step(std::string_view t, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::int64_t> {
        if (error)
            *error = "\"" + std::string(t) +
                     "\" is not a clock step like +4h, -1d or +23h59m59s: " + why;
        return std::nullopt;
    };
    if (t.empty() || (t[0] != '+' && t[0] != '-')) return refuse("it must start with + or -");
    static constexpr char kUnits[] = {'d', 'h', 'm', 's'};
    static constexpr std::int64_t kSeconds[] = {86400, 3600, 60, 1};
    // Ten years is far beyond any step a player makes; the bound keeps the sum from overflowing.
    constexpr std::int64_t kMaxStep = 10LL * 366 * 86400;
    std::int64_t total = 0;
    std::size_t pos = 1, next_unit = 0;
    if (pos == t.size()) return refuse("no amount after the sign");
    while (pos < t.size()) {
        std::int64_t n = 0;
        const std::size_t start = pos;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            n = n * 10 + (t[pos] - '0');
            // Tested at each digit, so n cannot overflow however long the number is.
            if (n > kMaxStep) return refuse("too large");
            ++pos;
        }
        if (pos == start) return refuse("a number must come before each unit");
        if (pos == t.size()) return refuse("a unit (d, h, m or s) must follow each number");
        // The search starts after the last unit used, so "+1h2d" and "+1h2h" are both refused.
        std::size_t u = next_unit;
        while (u < 4 && kUnits[u] != t[pos]) ++u;
        if (u == 4) return refuse("units are d, h, m, s, each at most once and in that order");
        total += n * kSeconds[u];
        if (total > kMaxStep) return refuse("too large");
        next_unit = u + 1;
        ++pos;
    }
    // "+1d2h" gives 86400 + 7200 = 93600.
    return t[0] == '-' ? -total : total;
}

std::string CalendarClock::format_instant(std::int64_t seconds) {
    std::int64_t days = seconds / 86400, rem = seconds % 86400;
    // Division rounds toward zero, so -1 gives day 0 and remainder -1. This makes it day -1 and
    // 86399, which prints as 1969-12-31T23:59:59Z.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Civil date from days, the inverse of days_from_civil.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; the last day of an era, 146096, gives year
    // 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, which the next line
    // puts in the following year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    char buffer[64];  // room for any 64-bit year, so nothing is ever cut
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(y), m, d, static_cast<long long>(rem / 3600),
                  static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60));
    return buffer;
}

CalendarClock::CalendarClock(std::optional<std::int64_t> start) {
    if (start) {
        start_ = static_cast<double>(*start);
    } else {
        using namespace std::chrono;
        // Keeps the fraction of a second, unlike a given start.
        start_ = duration<double>(system_clock::now().time_since_epoch()).count();
    }
}

double CalendarClock::now(double run_realtime) const {
    return start_ + run_realtime + static_cast<double>(steps_);
}

CalendarClock& CalendarClock::install(Runtime& rt, std::optional<std::int64_t> start) {
    // The clock starts at run time 0: a clock installed later starts earlier by the time run.
    auto clock = std::make_shared<CalendarClock>(start);
    // With start 1000 installed at run time 30, start_ becomes 970 and now(30) gives 1000.
    clock->start_ -= rt.time().realtime();
    return rt.set_service(std::move(clock));
}

namespace {
CalendarClock& current_clock() {
    Runtime& rt = runtime();
    if (auto* clock = rt.service<CalendarClock>()) return *clock;
    return CalendarClock::install(rt, std::nullopt);
}
}  // namespace

double calendar_now() {
    Runtime& rt = runtime();
    return current_clock().now(rt.time().realtime());
}

void step_calendar(std::int64_t seconds) {
    // A step made before any read installs the clock too.
    current_clock().step(seconds);
}

}  // namespace engine
