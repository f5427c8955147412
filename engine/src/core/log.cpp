/*
 * Sends log lines to stderr and to added files through one spdlog logger, and can also collect
 * them in a string. The logger, level and capture buffer share one state, and the functions that
 * use it take its mutex for their whole run. A line passes the capture first, then the level
 * check, then the sinks. The helpers at the end turn a text with placeholders and its arguments
 * into a finished line.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <memory>
#include <mutex>

#include "engine/compat/to_chars.hpp"

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    Level min_level = Level::info;
    bool capturing = false;
    std::string captured;
};

// Built on first use, so logging already works while other static objects are being constructed.
State& state() {
    static State s;
    return s;
}

// The caller must hold s.mutex, as the check and the creation are not guarded here.
std::shared_ptr<spdlog::logger>& logger_locked(State& s) {
    if (!s.logger) {
        s.logger = std::make_shared<spdlog::logger>(
            "grabline", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        s.logger->set_pattern("[%l] %v");
        // Lets everything through, because write() does the filtering; spdlog's default level
        // would drop debug lines.
        s.logger->set_level(spdlog::level::trace);
        // Every line reaches its file at once: a killed or crashed game keeps its last lines.
        s.logger->flush_on(spdlog::level::trace);
    }
    return s.logger;
}

spdlog::level::level_enum to_spd(Level l) {
    switch (l) {
        case Level::debug:
            return spdlog::level::debug;
        case Level::info:
            return spdlog::level::info;
        case Level::error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

const char* name(Level l) {
    switch (l) {
        case Level::debug:
            return "debug";
        case Level::info:
            return "info";
        case Level::error:
            return "error";
    }
    return "info";
}

}  // namespace

void write(Level level, std::string_view text) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Comes before the level check, so a capture also holds lines below min_level.
    if (s.capturing) {
        s.captured += name(level);
        s.captured += ": ";
        s.captured += text;
        s.captured += '\n';
    }
    if (level < s.min_level) return;
    // The text goes in as an argument, so braces inside it are not read as a format.
    logger_locked(s)->log(to_spd(level), "{}", text);
}

bool set_file(const std::string& path, std::string* error) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    try {
        // False means append: earlier content of the file is kept.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        // The logger's own set_pattern reached only the sinks it had then, so a later sink needs
        // the pattern itself.
        sink->set_pattern("[%l] %v");
        logger_locked(s)->sinks().push_back(sink);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = fmt::format("cannot open log file {}: {}", path, e.what());
        return false;
    }
}

bool enabled(Level level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return level >= s.min_level;
}

void set_min_level(Level level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.min_level = level;
}

void begin_capture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

std::string end_capture() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    // The string may be left in any state by the move; begin_capture clears it before the next
    // use.
    return std::move(s.captured);
}

namespace detail {

// "{} of {}" with "3" and "5" gives "3 of 5". A placeholder without an argument vanishes, surplus
// arguments are ignored, and a lone brace is copied as it is.
std::string substitute(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size() + 16 * args.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool pair = i + 1 < text.size() && (c == '{' || c == '}');
        if (pair && c == '{' && text[i + 1] == '}') {
            if (next != args.end()) out += *next++;
            ++i;
        } else if (pair && text[i + 1] == c) {  // "{{" or "}}"
            out += c;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// The shortest scientific form is made first to learn the exponent, and exponents from -4 to 15
// are then rewritten as plain decimals: 1234.5 has exponent 3 and stays "1234.5", while 1e16 stays
// "1e+16". Infinity and NaN have no 'e' and keep their first text. The returned view points into
// buffer.
template <typename F>
std::string_view number_text(F x, std::string& buffer) {
    char digits[64];
    auto r = engine::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific);
    const std::string_view sci(digits, static_cast<std::size_t>(r.ptr - digits));
    const auto e = sci.find('e');
    int exponent = 0;
    // from_chars rejects a leading '+', so that sign is stepped over while '-' is kept.
    if (e != std::string_view::npos)
        std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                        exponent);
    if (e != std::string_view::npos && exponent >= -4 && exponent < 16)
        r = engine::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed);
    buffer.assign(digits, r.ptr);
    return buffer;
}
}  // namespace

std::string_view as_text(float x, std::string& buffer) {
    return number_text(x, buffer);
}
std::string_view as_text(double x, std::string& buffer) {
    return number_text(x, buffer);
}

}  // namespace detail

}  // namespace engine::log
