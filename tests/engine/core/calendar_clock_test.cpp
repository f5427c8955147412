// The calendar: reading UTC instants and clock steps (and refusing what is not one), and a
// clock that runs with the run's real time while steps move it alone.
#include <gtest/gtest.h>

#include "engine/core/calendar_clock.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/scripted_input.hpp"

namespace engine {
namespace {

// Covers both outcomes of parsing: a valid instant gives its seconds since 1970, anything else
// gives an empty optional and a message.
TEST(CalendarInstants, AreReadAsUtcSecondsOrRefused) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-24T10:00:00Z", 1798106400},
        {"2024-02-29T23:59:59Z", 1709251199},  // a leap day
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-24T24:00:00Z", std::nullopt},
        {"2026-12-24T10:00:00", std::nullopt},  // the Z is required
        {"2026-12-24 10:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(CalendarClock::parse_instant(c.text, &error), c.seconds);
        // The message must be empty exactly when a value came back, so callers can rely on either
        // sign of failure.
        EXPECT_EQ(error.empty(), c.seconds.has_value()) << error;
        if (c.seconds) {
            // Formatting must give back the same text, which checks the calendar arithmetic in
            // both directions.
            EXPECT_EQ(CalendarClock::format_instant(*c.seconds), c.text);
        }
    }
}

// The sign applies to the whole step, not just its first part: "-1d12h" is minus 36 hours, or
// -129600 seconds. Units may be left out but not repeated or reordered, and a count too large to
// hold is refused.
TEST(CalendarSteps, AreASignThenDaysHoursMinutesSecondsInOrder) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"+4h", 4 * 3600},
        {"-1h", -3600},
        {"+23h59m59s", 86399},
        {"+2d", 2 * 86400},
        {"-1d12h", -(86400 + 12 * 3600)},
        {"+0s", 0},
        {"4h", std::nullopt},    // no sign
        {"+", std::nullopt},     // nothing after it
        {"+h", std::nullopt},    // no number
        {"+4", std::nullopt},    // no unit
        {"+1m2h", std::nullopt}, // out of order
        {"+1h1h", std::nullopt}, // twice
        {"+4x", std::nullopt},
        {"+99999999999d", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(CalendarClock::parse_step(c.text, &error), c.seconds);
        EXPECT_EQ(error.empty(), c.seconds.has_value()) << error;
    }
}

// Runs three frames of half a second, with a step forward on the second and one back on the third,
// and checks the calendar against real and game time.
TEST(CalendarClockRun, RunsWithRealTimeAndStepsMoveOnlyTheCalendar) {
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("Empty", 0));
    const std::int64_t start = *CalendarClock::parse_instant("2026-12-24T10:00:00Z", nullptr);
    CalendarClock::install(rt, start);
    std::string error;
    auto script = parse_input_script(R"([{"frame": 2, "clock": "+4h"}, {"frame": 3, "clock": "-1d"}])",
                                     "steps", &error);
    ASSERT_TRUE(script) << error;
    install_scripted_input(rt, std::move(*script));

    rt.run_frame(0.5f);
    // No step is due on frame 1, so only the half second of the frame shows.
    EXPECT_DOUBLE_EQ(calendar_now(), start + 0.5);
    rt.run_frame(0.5f);
    // The step lands within its own frame: one second has run, plus the 14400 seconds of "+4h".
    EXPECT_DOUBLE_EQ(calendar_now(), start + 1.0 + 4 * 3600);
    EXPECT_DOUBLE_EQ(rt.time().realtime(), 1.0) << "a step never moves real time";
    EXPECT_DOUBLE_EQ(rt.time().time(), 1.0) << "nor game time";
    rt.run_frame(0.5f);
    // Steps add up: 1.5 + 14400 - 86400 puts the calendar 71998.5 seconds before its start.
    EXPECT_DOUBLE_EQ(calendar_now(), start + 1.5 + 4 * 3600 - 86400) << "the clock can go back";
}

TEST(CalendarClockRun, WithoutAStartItIsTheSystemClock) {
    Runtime rt{1};
    const double before = static_cast<double>(std::time(nullptr));
    const double now = calendar_now();
    // std::time counts whole seconds, so the lower bound allows one second of slack; the upper
    // bound leaves room for a slow machine.
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, before + 60);
}

}  // namespace
}  // namespace engine
