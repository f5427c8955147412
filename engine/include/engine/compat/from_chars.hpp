#pragma once
// std::from_chars for float and double on every standard library we build with. The web build's
// libc++ reads only integers; there the text goes through strtod, held to what from_chars
// accepts (no leading space or '+', no hexadecimal prefix) so both builds read the same texts.
#include <charconv>
#include <system_error>

namespace engine {

std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);

}  // namespace engine

namespace engine::compat {

/// The web build's reading, on every build so the tests can hold it to std::from_chars.
std::from_chars_result from_chars_via_strtod(const char* first, const char* last, double& value);
std::from_chars_result from_chars_via_strtod(const char* first, const char* last, float& value);

}  // namespace engine::compat
