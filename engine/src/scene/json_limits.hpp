#pragma once
// Limits on the JSON files the game reads (scenes, prefabs, input scripts), checked before the
// text is turned into values: a file that nests deeper than any real one would exhaust the
// stack of the code that walks it, and a number beyond a double is refused with its place.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::scene {

// The deepest real file nests about 20 levels.
inline constexpr std::size_t kMaxJsonDepth = 100;

struct JsonLimitProblem {
    std::string pointer;  // JSON pointer of the value, "" for the root
    std::string reason;
};

// The first value nested deeper than kMaxJsonDepth, or the first number too large for a double;
// nothing when the text keeps within the limits (syntax errors are left to the parser).
std::optional<JsonLimitProblem> json_limit_problem(std::string_view text);

// A value quoted in a message, cut short: a message never carries a whole file.
std::string brief_text(std::string_view text, std::size_t longest = 80);

}  // namespace engine::scene
