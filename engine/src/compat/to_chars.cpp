/*
 * Writes floating-point numbers as the shortest text that reads back to the same value, through
 * std::to_chars where the library has it and through printf otherwise. In the printf path,
 * shortest_digits finds the digits and exponent, write lays them out as fixed or scientific, and
 * put copies the result into the caller's range. Without a format, write_shortest lays out both
 * and keeps one. The printf functions are compiled in either case.
 */
#include "engine/compat/to_chars.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace compat {
namespace {

std::to_chars_result put(char* first, char* last, const std::string& text) {
    // When the text does not fit, nothing is written. When it does, no terminating zero is added:
    // the returned pointer marks the end.
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest significand digits (no point) and the decimal exponent of the first one.
template <typename F>
void shortest_digits(F value, std::string& digits, int& exponent) {
    char text[64];
    // Precision counts the digits after the point, so the last round prints max_digits10 digits,
    // enough to bring any finite value back. 0.1 stops at once: "1e-01" reads back equal, giving
    // digits "1" and exponent -1.
    for (int precision = 0; precision < std::numeric_limits<F>::max_digits10; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        F back;
        // A float must be read back as a float: 0.1f then needs one digit, but compared as a
        // double it would need many more.
        if constexpr (std::is_same_v<F, float>)
            back = std::strtof(text, nullptr);
        else
            back = std::strtod(text, nullptr);
        if (back == value) break;
    }
    // There is an 'e' to find because write has already dealt with nan and infinity.
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    // Keeping digits alone drops the point, whatever character the C locale uses for it.
    for (const char* p = text; p != e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
}

template <typename F>
std::to_chars_result write(char* first, char* last, F value, std::chars_format format) {
    // signbit also sees the sign of negative zero, which value < 0 would miss.
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return put(first, last, text + "nan");
    if (std::isinf(value)) return put(first, last, text + "inf");
    if (value == 0)
        return put(first, last, text + (format == std::chars_format::fixed ? "0" : "0e+00"));
    std::string digits;
    int exponent = 0;
    shortest_digits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());
    if (format == std::chars_format::scientific) {
        text += digits[0];
        if (n > 1) text += "." + digits.substr(1);
        const int e = exponent < 0 ? -exponent : exponent;
        text += exponent < 0 ? "e-" : "e+";
        // The exponent has at least two digits: 1e+05, but 1e+100.
        if (e < 10) text += '0';
        text += std::to_string(e);
    } else if (exponent >= n - 1) {
        // A whole number is written out exactly, every digit of it, as the standard library does.
        char whole[400];
        // Padding the digits with zeros would differ for large values: the double nearest 1e23 is
        // 99999999999999991611392. The largest double has 309 digits, so the buffer holds it.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        text += whole;
    } else if (exponent < 0) {
        // For 0.00125 the digits are "125" and the exponent -3, so two zeros go in between.
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // For 12.5 the digits are "125" and the exponent 1, so two of them stand before the point.
        const auto whole = static_cast<std::size_t>(exponent + 1);
        text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return put(first, last, text);
}

// Without a format: the shorter of the two, fixed when they are as long.
template <typename F>
std::to_chars_result write_shortest(char* first, char* last, F value) {
    char fixed[400], scientific[64];
    const auto f = write(fixed, fixed + sizeof fixed, value, std::chars_format::fixed);
    const auto s =
        write(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    // 10000 ties with 1e+04 at five characters and stays fixed; 100000 is longer than 1e+05 and
    // goes scientific.
    const bool use_fixed = f.ptr - fixed <= s.ptr - scientific;
    return put(first, last, use_fixed ? std::string(fixed, f.ptr) : std::string(scientific, s.ptr));
}

}  // namespace

std::to_chars_result to_chars_via_printf(char* first, char* last, double value) {
    return write_shortest(first, last, value);
}
std::to_chars_result to_chars_via_printf(char* first, char* last, float value) {
    return write_shortest(first, last, value);
}
std::to_chars_result to_chars_via_printf(char* first, char* last, double value,
                                         std::chars_format format) {
    return write(first, last, value, format);
}
std::to_chars_result to_chars_via_printf(char* first, char* last, float value,
                                         std::chars_format format) {
    return write(first, last, value, format);
}

}  // namespace compat

// libstdc++ and a recent libc++ announce floating-point to_chars with this macro.
#if defined(__cpp_lib_to_chars)
std::to_chars_result to_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result to_chars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
#else
std::to_chars_result to_chars(char* first, char* last, double value) {
    return compat::to_chars_via_printf(first, last, value);
}
std::to_chars_result to_chars(char* first, char* last, float value) {
    return compat::to_chars_via_printf(first, last, value);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return compat::to_chars_via_printf(first, last, value, format);
}
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return compat::to_chars_via_printf(first, last, value, format);
}
#endif

}  // namespace engine
