#pragma once
// The calendar: the UTC date and time the game reads (daily rewards, ad pacing by the day). It
// starts at the system clock or at a given instant (`--now`) and then runs with the run's real
// time (the virtual one when headless). A step moves it alone, as a player who leaves the game
// for hours or sets the device clock back would; game time and real time never move with it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

class CalendarClock {
  public:
    /// Reads "2026-12-24T10:00:00Z" (UTC, seconds, the Z required) into seconds since the Unix
    /// epoch. Nothing, with the reason in `error`, for anything else.
    static std::optional<std::int64_t> parse_instant(std::string_view text, std::string* error);
    /// Reads a step: a sign, then one or more of Nd, Nh, Nm, Ns in that order ("-1h",
    /// "+23h59m59s"). Nothing, with the reason in `error`, for anything else.
    static std::optional<std::int64_t> parse_step(std::string_view text, std::string* error);
    /// "2026-12-24T10:00:00Z".
    static std::string format_instant(std::int64_t seconds);

    /// Starts at `start` (seconds since the epoch), or at the system clock when nothing.
    explicit CalendarClock(std::optional<std::int64_t> start = std::nullopt);

    /// Seconds since the epoch, given the run's real time in seconds since it started.
    double now(double run_realtime) const;
    void step(std::int64_t seconds) { steps_ += seconds; }

    /// Makes `clock` the calendar of `rt` (the system clock is used when none is installed).
    static CalendarClock& install(Runtime& rt, std::optional<std::int64_t> start);

  private:
    double start_ = 0;  // the calendar at run time 0
    std::int64_t steps_ = 0;
};

/// The current run's calendar, now: seconds since the epoch (UTC).
double calendar_now();
/// Moves the current run's calendar by `seconds` (installs one on the system clock if needed).
void step_calendar(std::int64_t seconds);

}  // namespace engine
