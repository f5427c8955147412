#include "engine/compat/from_chars.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace compat {
namespace {

template <typename F>
std::from_chars_result read_via_strtod(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What strtod reads and from_chars does not: leading space, a '+', hexadecimal (from_chars
    // reads the "0" of "0x" and stops).
    const bool refused = first == last || *first == '+' || *first == ' ' || *first == '\t' ||
                         *first == '\n' || *first == '\r' || *first == '\f' || *first == '\v';
    if (refused) return {first, std::errc::invalid_argument};
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    const std::string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    F parsed;
    if constexpr (std::is_same_v<F, float>)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    // strtod says ERANGE for a subnormal result too; from_chars gives it.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::from_chars_result from_chars_via_strtod(const char* first, const char* last, double& value) {
    return read_via_strtod(first, last, value);
}
std::from_chars_result from_chars_via_strtod(const char* first, const char* last, float& value) {
    return read_via_strtod(first, last, value);
}

}  // namespace compat

// libstdc++ and a recent libc++ announce floating-point from_chars with this macro.
#if defined(__cpp_lib_to_chars)
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return compat::from_chars_via_strtod(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return compat::from_chars_via_strtod(first, last, value);
}
#endif

}  // namespace engine
