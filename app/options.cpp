/*
 * Turns argv into an Options value or a printed message and an exit code. CLI11 writes most values
 * straight into the struct and runs the validators built here; values with their own syntax land
 * in local strings and are taken apart after the parse. Those later checks run one by one, and the
 * first that fails prints to stderr, sets exit code 2 and returns nothing. A caller therefore gets
 * either options that passed every check here or none.
 */
#include "options.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "calendar/claim_time_culture.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "platform/services.hpp"

namespace app {

#ifndef GRABLINE_CONTENT_DIR
// The build can define another folder; this fallback is relative, so it depends on the directory
// the program is started from.
#define GRABLINE_CONTENT_DIR "content"
#endif

namespace {

// A value quoted in a message: a command line may hold anything.
std::string quoted_value(const std::string& text) {
    // Text of 40 bytes is quoted whole; at 41 it is cut to 40 and three dots are added.
    return "\"" + (text.size() <= 40 ? text : text.substr(0, 40) + "...") + "\"";
}

// CLI11's own range checks print their bounds in full (DBL_MAX has 309 digits) and let NaN in.
CLI::Validator whole_number(long long least, long long most) {
    // A limit of the type's maximum means "no upper limit" and is left out of the text: 1 with the
    // long long maximum reads "from 1", while 0 with the int maximum reads "from 0 to 2147483647".
    const std::string range = most == std::numeric_limits<long long>::max()
                                  ? "from " + std::to_string(least)
                                  : "from " + std::to_string(least) + " to " + std::to_string(most);
    // The bounds and the text are captured by copy, because the validator is used after this
    // function has returned.
    return CLI::Validator(
        [least, most, range](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, failure] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character that is not part of the number, so "12x" is
            // caught by the end check; empty text and numbers beyond 64 bits are caught by the
            // error code.
            if (failure != std::errc() || end != text.data() + text.size() || value < least ||
                value > most) {
                return "expected a whole number " + range + ", got " + quoted_value(text);
            }
            // For CLI11 an empty message means that the value is accepted.
            return {};
        },
        "INT " + range);
}

CLI::Validator finite_between(double least, double most) {
    const std::string range = engine::log::format("from {} to {}", least, most);
    return CLI::Validator(
        [least, most, range](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Empty text needs its own test, since strtod then leaves `end` on the terminator as
            // if all had been read. NaN needs isfinite, since both comparisons with it are false
            // and would let it through.
            if (text.empty() || *end != '\0' || !std::isfinite(value) || value < least ||
                value > most) {
                return "expected a number " + range + ", got " + quoted_value(text);
            }
            return {};
        },
        "NUMBER " + range);
}

// The whole 64 bits and nothing beyond: a larger seed must not wrap to another one.
CLI::Validator seed_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            // Reading into an unsigned 64-bit value makes the type itself the range check:
            // 18446744073709551616 is one too many and fails, and a minus sign is not accepted at
            // all.
            const auto [end, failure] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (failure != std::errc() || end != text.data() + text.size()) {
                return "expected a whole number from 0 to 18446744073709551615, got " +
                       quoted_value(text);
            }
            return {};
        },
        "UINT64");
}

}  // namespace

// On success `exit_code` is left untouched, so it has a meaning just when nothing is returned.
std::optional<Options> parse_options(int argc, char** argv, int& exit_code) {
    Options o;
    // Set before the parse, so --content overwrites it. The folder check on that option looks at a
    // given value, not at this default.
    o.content_dir = GRABLINE_CONTENT_DIR;
    CLI::App cli{"Grabline: drag the hand through the maze to the goal, and bring it home."};
    cli.set_help_flag("-h,--help", "Print this help and exit");

    std::string window;
    cli.add_flag("--headless", o.headless, "Run without a window, with a virtual clock");
    auto* scene = cli.add_option("--scene", o.scene, "Start in the scene of this name");
    auto* index =
        cli.add_option("--build-index", o.build_index, "Start in the scene at this build index")
            ->check(whole_number(0, std::numeric_limits<int>::max()));
    auto* level =
        cli.add_option("--level-file", o.level_file,
                       "Start in a level described by this file (loaded as build index 2)");
    // All three options choose the first scene, so no two may be given together. CLI11 applies an
    // exclusion in both directions, which is why these two statements cover the three pairs.
    scene->excludes(index)->excludes(level);
    index->excludes(level);
    // 0 is allowed and ends the run before its first frame, whereas --at-frame starts at 1 because
    // frames are counted from 1.
    cli.add_option("--frames", o.frames, "Stop after this many frames (a normal end)")
        ->check(whole_number(0, std::numeric_limits<long long>::max()));
    // Windowed runs ignore this value: run_session measures their frame time and caps it at 0.1
    // seconds.
    cli.add_option("--dt", o.dt, "Frame time of a headless run, in seconds (default 1/60)")
        ->check(finite_between(0.0001, 1.0));
    cli.add_option("--seed", o.seed, "Seed of the random source")->check(seed_number());
    cli.add_option("--prefs", o.prefs, "Preference store file (default: the user's data folder)");
    cli.add_option("--log", o.log_file, "Also write the log to this file");
    cli.add_flag("--debug-log", o.debug_log, "Write debug lines too");
    cli.add_option("--state-out", o.state_out, "At the end, write the final state as JSON here");
    cli.add_option("--input", o.input, "Scripted input for a headless run (JSON array of events)");
    cli.add_option("--events-out", o.events_out, "Append analytics events as JSON lines here");
    cli.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the last frame (or of --at-frame)");
    cli.add_option("--at-frame", o.at_frame, "The frame that --screenshot captures")
        ->check(whole_number(1, std::numeric_limits<long long>::max()));
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)");
    cli.add_flag("--accelerated", o.accelerated,
                 "Use the GPU renderer instead of the software one");
    cli.add_option("--device-memory", o.device_memory,
                   "Pretend the device has this many MB of memory")
        ->check(whole_number(0, std::numeric_limits<int>::max()));
    cli.add_option("--device-model", o.device_model, "Pretend to be this device model");
    cli.add_flag("--offline", o.offline, "Pretend the network is unreachable");
    std::string safe_area;
    cli.add_option("--safe-area", safe_area,
                   "Pretend the screen's safe area is X,Y,W,H pixels (origin bottom-left)");
    cli.add_flag("--mobile", o.mobile, "Behave as on a phone (safe-area fitting applies)");
    cli.add_flag("--dump-fields", o.dump_fields,
                 "Print the fields of every component type as Markdown and exit");
    cli.add_option("--content", o.content_dir, "Folder of the game's content")
        ->check(CLI::ExistingDirectory);

    cli.add_option("--remote-config", o.remote_config,
                   "Remote configuration source: a JSON file, or an http:// address on this "
                   "machine (default: none headless, the bundled one in a window)");
    std::string services;
    cli.add_option("--services", services, "\"unavailable\": the services' dependency check fails")
        ->check(CLI::IsMember({"available", "unavailable"}));
    cli.add_flag("--analytics-fail", o.analytics_fail, "The analytics service refuses every event");
    // Starts as "other" so that the comparison after the parse gives false when the option is
    // absent.
    std::string region = "other";
    cli.add_option("--consent-region", region,
                   "Where the player is for consent: eea (asked) or other (default, not asked)")
        ->check(CLI::IsMember({"eea", "other"}));
    cli.add_option("--device-id", o.device_id,
                   "The device's hashed id, 32 hexadecimal digits (default: not a test device)");
    cli.add_option("--ads", o.ads,
                   "The local ad network: fill (default), nofill, fail-show (every full-screen "
                   "show fails), slow (every load takes ten times its latency)")
        ->check(CLI::IsMember({"fill", "nofill", "fail-show", "slow"}));
    cli.add_option("--ads-close", o.ads_close,
                   "How full-screen ads end in a headless run: complete (default: when their "
                   "time is up, a rewarded one after its reward) or early (halfway, no reward)")
        ->check(CLI::IsMember({"complete", "early"}));
    cli.add_option("--attribution-out", o.attribution_out,
                   "Append the ad revenue sent to attribution as JSON lines here");
    std::string now;
    cli.add_option("--now", now, "The calendar at start, UTC, e.g. 2026-12-24T10:00:00Z");
    // The help text takes its names from ClaimTimeCulture, so it lists the same cultures as the
    // error message below. The name itself is checked after the parse.
    cli.add_option("--culture", o.culture,
                   "The culture the daily reward's claim time is written in: " +
                       game::ClaimTimeCulture::name_list() + " (default invariant)");

    try {
        // CLI11 also reports --help by throwing, so the handler below serves both the help text
        // and real errors.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A refused command line exits with 2, as usage errors do; --help exits with 0.
        exit_code = cli.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        // The extra %c catches trailing text: "540x960" converts two values and passes, "540x960p"
        // converts three and "540" one, and both are refused.
        if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 90 || h < 160 ||
            w > 8192 || h > 8192) {
            std::fprintf(stderr,
                         "--window: expected WxH between 90x160 and 8192x8192, got \"%s\"\n",
                         window.c_str());
            exit_code = 2;
            return std::nullopt;
        }
        o.window_width = w;
        o.window_height = h;
    }
    if (!safe_area.empty()) {
        std::array<int, 4> a{};
        char tail = 0;
        // Four conversions are wanted and a fifth means trailing text. X and Y may be 0, as in
        // "0,40,540,880". Whether the area meets the game's screen is decided in
        // EngineSetup::start, where the viewport is known.
        if (std::sscanf(safe_area.c_str(), "%d,%d,%d,%d%c", &a[0], &a[1], &a[2], &a[3], &tail) !=
                4 ||
            a[0] < 0 || a[1] < 0 || a[2] <= 0 || a[3] <= 0) {
            std::fprintf(
                stderr,
                "--safe-area: expected X,Y,W,H with a positive width and height, got \"%s\"\n",
                safe_area.c_str());
            exit_code = 2;
            return std::nullopt;
        }
        o.safe_area = a;
    }
    // "available" gives the same result as leaving the option out.
    o.services_unavailable = services == "unavailable";
    o.consent_eea = region == "eea";
    if (o.device_id) {
        if (const std::string problem = platform::device_id_problem(*o.device_id);
            !problem.empty()) {
            std::fprintf(stderr, "--device-id: %s\n", problem.c_str());
            exit_code = 2;
            return std::nullopt;
        }
    }
    if (o.remote_config) {
        std::string why;
        // The parsed source is dropped; this call just makes a bad value fail here, with its
        // reason, before anything is set up. The option's text is what travels on in the struct.
        if (!platform::RemoteConfigSource::parse(*o.remote_config, &why)) {
            std::fprintf(stderr, "--remote-config: %s\n", why.c_str());
            exit_code = 2;
            return std::nullopt;
        }
    }
    // Without --now the field stays empty, which selects the system clock.
    if (!now.empty()) {
        std::string why;
        const auto instant = engine::CalendarClock::parse_instant(now, &why);
        if (!instant) {
            std::fprintf(stderr, "--now: %s\n", why.c_str());
            exit_code = 2;
            return std::nullopt;
        }
        o.now = *instant;
    }
    // This has to be refused here, because EngineSetup::start skips a name it cannot find without
    // reporting an error.
    if (!game::ClaimTimeCulture::find(o.culture)) {
        std::fprintf(stderr, "--culture: unknown culture %s; known: %s\n",
                     quoted_value(o.culture).c_str(), game::ClaimTimeCulture::name_list().c_str());
        exit_code = 2;
        return std::nullopt;
    }
    // Without --screenshot the frame number would have no picture to select, yet it would still
    // lengthen a headless run that has no --frames.
    if (o.at_frame && !o.screenshot) {
        std::fprintf(stderr, "--at-frame needs --screenshot\n");
        exit_code = 2;
        return std::nullopt;
    }
    return o;
}

}  // namespace app
