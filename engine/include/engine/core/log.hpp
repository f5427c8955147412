#pragma once
// The engine's log: info, error and debug lines to stderr and, when a file is set, to it.
// The game's own log lines are passed through with their exact text.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine::log {

enum class Level { debug, info, error };

void write(Level level, std::string_view text);
/// Also write every line to `path` (appending). Returns false with a message on failure.
bool set_file(const std::string& path, std::string* error = nullptr);
/// Lowest level that is written; debug lines are off by default.
void set_min_level(Level level);
/// Whether a line of this level goes anywhere (to skip building an expensive one).
bool enabled(Level level);

/// Lets tests read what was logged: every line is also kept in memory while capturing.
void begin_capture();
std::string end_capture();

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::error, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::debug, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine::log
