#pragma once
// The command line: the contract that tests, tools and later features rely on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<int> build_index;
    std::optional<std::string> level_file;
    std::optional<long long> frames;
    float dt = 1.0f / 60.0f;
    std::uint64_t seed = 0;
    std::optional<std::string> prefs;
    std::optional<std::string> log_file;
    std::optional<std::string> state_out;
    std::optional<std::string> input;
    std::optional<std::string> events_out;
    std::optional<std::string> screenshot;
    std::optional<long long> at_frame;
    int window_width = 540;
    int window_height = 960;
    bool accelerated = false;
    std::optional<int> device_memory;
    std::optional<std::string> device_model;
    bool offline = false;
    /// Pixels, origin bottom-left: x, y, width, height.
    std::optional<std::array<int, 4>> safe_area;
    bool mobile = false;
    std::string content_dir;
    bool debug_log = false;
    /// Print every component type's fields (docs/state-dump.md) and stop.
    bool dump_fields = false;
    /// Where remote configuration comes from: a file or an http:// address on this machine.
    std::optional<std::string> remote_config;
    bool services_unavailable = false;
    bool analytics_fail = false;
    bool consent_eea = false;
    std::optional<std::string> device_id;
    /// The calendar at start, seconds since the epoch (UTC); the system clock without it.
    std::optional<long long> now;
    /// The local ad network's mode: fill, nofill, fail-show, slow.
    std::string ads = "fill";
    /// How a headless run's full-screen ads end: complete (after their reward) or early.
    std::string ads_close = "complete";
    /// The culture the claim time of the daily rewards is written and read in.
    std::string culture = "invariant";
    /// Append the attribution records of ad revenue as JSON lines here.
    std::optional<std::string> attribution_out;
};

/// Parses argv. Returns the options, or nothing with `exit_code` set (0 after --help, 2 for
/// a bad command line; the message has been printed).
std::optional<Options> parse_options(int argc, char** argv, int& exit_code);

}  // namespace app
