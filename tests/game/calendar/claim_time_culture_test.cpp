// The cultures of the claim time: what each writes, what each reads back, and what it refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calendar/claim_time_culture.hpp"

namespace game {
namespace {

// Checks how each culture turns a claim time in seconds into text and back. One table goes both
// ways for valid values, a second lists texts that must be refused, and the last test covers
// lookup by name and the current culture. That current culture is shared by the whole process, so
// a test that changes it has to put it back.
constexpr std::int64_t kMorning = 1798103100;  // 2026-12-24T09:05:00Z
// Midnight on a leap day covers two edges at once: 29 February must exist, and hour 0 must become
// 12 AM on a twelve-hour clock.
constexpr std::int64_t kLeapDay = 1709164800;  // 2024-02-29T00:00:00Z

TEST(ClaimTimeCulture, EachCultureWritesItsGeneralFormAndReadsItBack) {
    const struct {
        const char* culture;
        std::int64_t at;
        const char* text;
    } cases[] = {
        {"invariant", kMorning, "12/24/2026 09:05:00"},
        {"en-US", kMorning, "12/24/2026 9:05:00 AM"},
        {"fr-FR", kMorning, "24/12/2026 09:05:00"},
        {"de-DE", kMorning, "24.12.2026 09:05:00"},
        {"invariant", kLeapDay, "02/29/2024 00:00:00"},
        {"en-US", kLeapDay, "2/29/2024 12:00:00 AM"},
        {"en-US", kLeapDay + 12 * 3600, "2/29/2024 12:00:00 PM"},
        {"en-US", kLeapDay + 13 * 3600 + 7, "2/29/2024 1:00:07 PM"},
        {"de-DE", 0, "01.01.1970 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        const auto culture = ClaimTimeCulture::find(c.culture);
        ASSERT_TRUE(culture);
        EXPECT_EQ(culture->format(c.at), c.text);
        // The round trip is exact because the values are whole seconds, the smallest unit the text
        // holds.
        EXPECT_EQ(culture->parse(c.text), std::optional<std::int64_t>(c.at));
    }
}

// Reading is strict: separator, field order, clock type and ranges must all fit, and nothing may
// stand before or after the text. With AM or PM the hour runs from 1 to 12, so both 13 PM and 0 AM
// are refused.
TEST(ClaimTimeCulture, ATextFromAnotherCultureOrDamagedDoesNotRead) {
    const struct {
        const char* culture;
        const char* text;
    } refused[] = {
        {"invariant", "24/12/2026 09:05:00"},    // day first: month 24
        {"invariant", "12.24.2026 09:05:00"},    // wrong separator
        {"invariant", "12/24/2026 9:05:00 AM"},  // a twelve-hour clock
        {"fr-FR", "12/24/2026 09:05:00"},       {"de-DE", "24/12/2026 09:05:00"},
        {"en-US", "12/24/2026 09:05:00"},  // no AM or PM
        {"en-US", "12/24/2026 13:05:00 PM"},    {"en-US", "12/24/2026 0:05:00 AM"},
        {"invariant", "02/30/2026 10:00:00"},  // no such day
        {"invariant", "02/29/2026 10:00:00"},  // not a leap year
        {"invariant", "12/24/2026 24:00:00"},   {"invariant", "12/24/2026 10:60:00"},
        {"invariant", "12/24/2026 10:00:60"},   {"invariant", "12/24/26 10:00:00"},
        {"invariant", "12/24/2026 10:00:00Z"},  {"invariant", " 12/24/2026 10:00:00"},
        {"invariant", "2026-12-24T10:00:00Z"},  {"invariant", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.culture) + " \"" + c.text + "\"");
        // The result of find() is used without a check, so each culture named in the table must be
        // a known one.
        EXPECT_FALSE(ClaimTimeCulture::find(c.culture)->parse(c.text));
    }
    // Single digits read in every culture, as a general parser takes them.
    EXPECT_EQ(ClaimTimeCulture::invariant().parse("1/2/2026 3:04:05"),
              ClaimTimeCulture::invariant().parse("01/02/2026 03:04:05"));
}

TEST(ClaimTimeCulture, TheTableIsClosedAndTheDefaultIsInvariant) {
    EXPECT_EQ(ClaimTimeCulture::name_list(), "invariant, en-US, fr-FR, de-DE");
    // Names match exactly, so other letter cases, a bare language or an underscore find nothing.
    for (const char* unknown : {"", "en-us", "EN-US", "fr", "de_DE", "C"})
        EXPECT_FALSE(ClaimTimeCulture::find(unknown)) << unknown;
    EXPECT_EQ(ClaimTimeCulture::current().name(), "invariant");
    ClaimTimeCulture::set_current(*ClaimTimeCulture::find("de-DE"));
    EXPECT_EQ(ClaimTimeCulture::current().name(), "de-DE");
    // Put back so that later tests in the same process start from the invariant culture again.
    ClaimTimeCulture::set_current(ClaimTimeCulture::invariant());
}

}  // namespace
}  // namespace game
