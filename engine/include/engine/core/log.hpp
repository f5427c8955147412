#pragma once
// The engine's log: info, error and debug lines to stderr and, when a file is set, to it.
// The game's own log lines are passed through with their exact text.
//
// A line is a format text whose every "{}" takes the next argument ("{{" and "}}" stand for
// the braces themselves); the count is checked when the call compiles. Arguments are texts,
// booleans, characters and numbers, numbers written in their shortest exact form (0.1f as
// "0.1"). The formatting library stays inside the engine: game code sees only this header.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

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

namespace detail {

/// The number of "{}" in `text`; a brace that is neither part of one nor doubled is an error
/// (at compile time, through FormatText).
consteval std::size_t count_fields(std::string_view text) {
    std::size_t fields = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            if (i + 1 < text.size() && text[i + 1] == '{') {
                ++i;
            } else if (i + 1 < text.size() && text[i + 1] == '}') {
                ++fields;
                ++i;
            } else {
                throw "a log line's '{' opens a \"{}\" or is doubled";
            }
        } else if (text[i] == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}')
                ++i;
            else
                throw "a log line's '}' closes a \"{}\" or is doubled";
        }
    }
    return fields;
}

template <typename... Args>
struct FormatText {
    std::string_view text;
    template <typename S>
    requires std::is_convertible_v<const S&, std::string_view>
    consteval FormatText(const S& s) : text(s) {
        if (count_fields(text) != sizeof...(Args)) throw "a log line needs one \"{}\" per argument";
    }
};

/// `text` with each "{}" replaced by the next of `args`.
std::string substitute(std::string_view text, std::initializer_list<std::string_view> args);

inline std::string_view as_text(std::string_view s, std::string&) {
    return s;
}
// Literals and pointers to text take this one, not the boolean below.
inline std::string_view as_text(const char* s, std::string&) {
    return s ? std::string_view(s) : std::string_view("(null)");
}
template <std::same_as<bool> B>
std::string_view as_text(B b, std::string&) {
    return b ? "true" : "false";
}
template <std::same_as<char> C>
std::string_view as_text(C c, std::string& buffer) {
    buffer.assign(1, c);
    return buffer;
}
template <std::integral N>
requires(!std::same_as<N, bool> && !std::same_as<N, char>) std::string_view
    as_text(N n, std::string& buffer) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    buffer.assign(digits, end);
    return buffer;
}
/// The shortest text that reads back as `x`; plain digits from 1e-4 up to 1e16, else with an
/// exponent (as "1e-05").
std::string_view as_text(float x, std::string& buffer);
std::string_view as_text(double x, std::string& buffer);

template <typename... Args>
std::string format(std::string_view text, const Args&... args) {
    std::string buffers[sizeof...(Args) + 1];
    std::size_t i = 0;
    return substitute(text, {as_text(args, buffers[i++])...});
}

}  // namespace detail

template <typename... Args>
using FormatText = detail::FormatText<std::type_identity_t<Args>...>;

/// The text a log line would have, for messages made before they are logged or shown.
template <typename... Args>
std::string format(FormatText<Args...> f, const Args&... args) {
    return detail::format(f.text, args...);
}

template <typename... Args>
void info(FormatText<Args...> f, const Args&... args) {
    write(Level::info, detail::format(f.text, args...));
}
template <typename... Args>
void error(FormatText<Args...> f, const Args&... args) {
    write(Level::error, detail::format(f.text, args...));
}
template <typename... Args>
void debug(FormatText<Args...> f, const Args&... args) {
    write(Level::debug, detail::format(f.text, args...));
}

}  // namespace engine::log
