#pragma once
// std::to_chars for float and double, shortest round trip, on every standard library we build
// with. The web build's libc++ writes only integers; there the shortest digits are found by
// printing at growing precision until the text reads back as the same number, then placed as
// std::to_chars places them (a whole number in fixed notation: all its exact digits).
#include <charconv>
#include <system_error>

namespace engine {

std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
/// Only std::chars_format::scientific and std::chars_format::fixed.
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format);

}  // namespace engine

namespace engine::compat {

/// The web build's writing, on every build so the tests can hold it to std::to_chars.
std::to_chars_result to_chars_via_printf(char* first, char* last, double value);
std::to_chars_result to_chars_via_printf(char* first, char* last, float value);
std::to_chars_result to_chars_via_printf(char* first, char* last, double value,
                                         std::chars_format format);
std::to_chars_result to_chars_via_printf(char* first, char* last, float value,
                                         std::chars_format format);

}  // namespace engine::compat
