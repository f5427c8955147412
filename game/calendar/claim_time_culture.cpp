/*
 * Writes a moment, in seconds since 1970-01-01, as date and time text in the style of a named
 * culture, and reads such text back. A culture is field order, separator, zero padding and a 12 or
 * 24 hour clock; format and parse both follow these, except that parse takes one or two digits
 * whatever the padding. No time zone is applied in either direction. The calendar helpers turn
 * days into dates and back with integer arithmetic alone. One culture is current for the whole
 * program, the invariant one until set_current is called.
 */
#include "calendar/claim_time_culture.hpp"

#include <array>
#include <cctype>
#include <cstdio>
#include <memory>

namespace game {

namespace {

// Proleptic Gregorian calendar, days since 1970-01-01 (H. Hinnant's civil-date algorithms).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last. 1970-01-01 becomes year 1969, day 306, and the sum below comes to 0.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to land in the right
    // 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing, giving a year of the era from 0 to
    // 399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March as 0, so 10 and 11 are January and February, and the last line
    // gives those back to the next calendar year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int days_in_month(std::int64_t year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must already be 1 to 12, as it is used as an index. February has 29 days in 2000
    // but 28 in 1900.
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

/// Reads `min_digits`..`max_digits` decimal digits at `at`, moving it on.
std::optional<int> digits(std::string_view text, std::size_t& at, int min_digits, int max_digits) {
    int value = 0, count = 0;
    while (at < text.size() && count < max_digits &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    // Reading stops at max_digits, so a third digit is left for the caller's next check to refuse:
    // "123" read with a limit of 2 gives 12. On failure the position may already have moved.
    if (count < min_digits) return std::nullopt;
    return value;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    // The position moves only when the character matches.
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    // Rounds down, not toward zero: -1 / 86400 gives -1, so the second before 1970 falls on
    // 1969-12-31 at 23:59:59.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

const ClaimTimeCulture*& current_slot() {
    static const ClaimTimeCulture* culture = nullptr;
    return culture;
}

}  // namespace

std::vector<std::string> ClaimTimeCulture::names() {
    // Each name here needs its branch in find, which matches it exactly, including case.
    return {"invariant", "en-US", "fr-FR", "de-DE"};
}

std::string ClaimTimeCulture::name_list() {
    std::string out;
    for (const auto& n : names()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::optional<ClaimTimeCulture> ClaimTimeCulture::find(std::string_view name) {
    if (name == "invariant") return invariant();
    if (name == "en-US") return ClaimTimeCulture("en-US", Order::month_first, '/', false, true);
    if (name == "fr-FR") return ClaimTimeCulture("fr-FR", Order::day_first, '/', true, false);
    if (name == "de-DE") return ClaimTimeCulture("de-DE", Order::day_first, '.', true, false);
    return std::nullopt;
}

ClaimTimeCulture ClaimTimeCulture::invariant() {
    return ClaimTimeCulture("invariant", Order::month_first, '/', true, false);
}

const ClaimTimeCulture& ClaimTimeCulture::current() {
    static const ClaimTimeCulture fallback = invariant();
    const ClaimTimeCulture* set = current_slot();
    return set ? *set : fallback;
}

void ClaimTimeCulture::set_current(const ClaimTimeCulture& culture) {
    // Kept for the whole run: the few cultures of the table are made once each.
    static std::vector<std::unique_ptr<ClaimTimeCulture>> kept;
    // Each culture has its own allocation, so references handed out by current() stay valid when
    // the vector grows or another culture is set.
    kept.push_back(std::make_unique<ClaimTimeCulture>(culture));
    current_slot() = kept.back().get();
}

std::string ClaimTimeCulture::format(std::int64_t seconds) const {
    const std::int64_t days = floor_div(seconds, 86400);
    // Rounding down keeps this within 0 to 86399, also for moments before 1970.
    const std::int64_t in_day = seconds - days * 86400;
    const Civil date = civil_from_days(days);
    const int hour = static_cast<int>(in_day / 3600);
    const int minute = static_cast<int>(in_day / 60 % 60);
    const int second = static_cast<int>(in_day % 60);
    const int first = order_ == Order::month_first ? date.month : date.day;
    const int second_field = order_ == Order::month_first ? date.day : date.month;
    // On the 12-hour clock hours 0 and 12 both show as 12, and 13 shows as 1; the AM or PM at the
    // end tells them apart.
    const int shown_hour = twelve_hour_ ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    char buffer[64];
    const char* two = padded_ ? "%02d" : "%d";
    std::string out;
    std::snprintf(buffer, sizeof buffer, two, first);
    out += buffer;
    out += separator_;
    std::snprintf(buffer, sizeof buffer, two, second_field);
    out += buffer;
    out += separator_;
    // The year is padded to four digits even where the culture pads nothing else, because parse
    // wants exactly four.
    std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(date.year));
    out += buffer;
    out += ' ';
    std::snprintf(buffer, sizeof buffer, two, shown_hour);
    out += buffer;
    std::snprintf(buffer, sizeof buffer, ":%02d:%02d", minute, second);
    out += buffer;
    if (twelve_hour_) out += hour < 12 ? " AM" : " PM";
    return out;
}

std::optional<std::int64_t> ClaimTimeCulture::parse(std::string_view text) const {
    std::size_t at = 0;
    const auto first = digits(text, at, 1, 2);
    if (!first || !expect(text, at, separator_)) return std::nullopt;
    const auto second_field = digits(text, at, 1, 2);
    if (!second_field || !expect(text, at, separator_)) return std::nullopt;
    const auto year = digits(text, at, 4, 4);
    if (!year || !expect(text, at, ' ')) return std::nullopt;
    const auto hour = digits(text, at, 1, 2);
    if (!hour || !expect(text, at, ':')) return std::nullopt;
    const auto minute = digits(text, at, 1, 2);
    if (!minute || !expect(text, at, ':')) return std::nullopt;
    const auto second = digits(text, at, 1, 2);
    if (!second) return std::nullopt;

    int hour24 = *hour;
    if (twelve_hour_) {
        // Exactly two characters must be left, which also keeps the two reads below inside the
        // text.
        if (!expect(text, at, ' ') || text.size() - at != 2) return std::nullopt;
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
        if ((a != 'A' && a != 'P') || m != 'M' || *hour < 1 || *hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 7 PM becomes 19. Either letter case is accepted.
        hour24 = *hour % 12 + (a == 'P' ? 12 : 0);
        at += 2;
    } else if (*hour > 23) {
        return std::nullopt;
    }
    // The whole text must be used up, so anything after the time is refused.
    if (at != text.size() || *minute > 59 || *second > 59) return std::nullopt;

    const int month = order_ == Order::month_first ? *first : *second_field;
    const int day = order_ == Order::month_first ? *second_field : *first;
    // The month is checked first because days_in_month cannot take one outside 1 to 12.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(*year, month))
        return std::nullopt;
    // The day count is 64-bit, so the product with 86400 does not overflow for any four-digit
    // year.
    return days_from_civil(*year, month, day) * 86400 + hour24 * 3600 + *minute * 60 + *second;
}

}  // namespace game
