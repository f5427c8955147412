// The web build reads and writes floating-point text through its own fallbacks (its libc++ has
// only the integer forms). They run here on every build and must agree with the standard
// library's, text for text, or the two builds would log, store and dump different numbers.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/compat/bit_cast.hpp"
#include "engine/compat/from_chars.hpp"
#include "engine/compat/to_chars.hpp"

namespace {

using namespace engine;

// Reads the text with the fallback and with the standard library, then compares the error code,
// the number of characters consumed and the resulting value.
template <typename F>
void expect_same_reading(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\" as " + (sizeof(F) == 4 ? "float" : "double"));
    // The starting value of -7 shows whether a failed read wrote to its output; the check at the
    // end relies on it, and none of the texts below reads as -7.
    F ours = F(-7), theirs = F(-7);  // untouched on an error
    const auto a = compat::from_chars_via_strtod(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec);
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
    if (b.ec == std::errc()) {
        // NaN compares unequal even to itself, and its bits may differ between the two readers, so
        // only being NaN is required.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(ours));
        } else {
            // Comparing bits tells -0 from 0, which == would not. Widening a float to double is
            // exact, so one comparison serves both types.
            EXPECT_EQ(engine::bit_cast<std::uint64_t>(static_cast<double>(ours)),
                      engine::bit_cast<std::uint64_t>(static_cast<double>(theirs)));
        }
    } else {
        EXPECT_EQ(ours, F(-7));
    }
}

TEST(CompatFromChars, ReadsWhatTheStandardLibraryReads) {
    // Many of these are places where strtod and from_chars differ: strtod skips leading blanks,
    // accepts a plus sign and reads "0x10" as 16, while from_chars refuses the first two and stops
    // after the "0". Others stop early, such as "1e", where only the "1" is consumed, or leave the
    // range of the type.
    const char* texts[] = {
        "0",
        "-0",
        "1",
        "1.5",
        "-2.25e-3",
        "0.1",
        ".5",
        "5.",
        "1e10",
        "1E+10",
        "3.4028235e38",
        "123456789012345678901234567890",
        "1.5px",
        "12,5",
        "1e",
        "1e+",
        "-",
        "",
        ".",
        "abc",
        "+1",
        " 1",
        "\t1",
        "0x10",
        "-0x1p3",
        "inf",
        "-INF",
        "infinity",
        "nan",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "1.17549435e-38",
        "2.5 3.5",
    };
    for (const char* t : texts) {
        // The type changes the outcome: 4.9e-324 is the smallest double but far too small for a
        // float.
        expect_same_reading<double>(t);
        expect_same_reading<float>(t);
    }
}

// Compares the fallback's text with the standard library's in scientific form, in fixed form and
// with no format given.
template <typename F>
void expect_same_writing(F value) {
    SCOPED_TRACE(std::string(sizeof(F) == 4 ? "float " : "double ") +
                 std::to_string(static_cast<double>(value)));
    const std::chars_format formats[] = {std::chars_format::scientific, std::chars_format::fixed};
    // Large enough for the longest fixed texts here: the largest double has 309 digits, and 5e-324
    // needs 326 characters.
    char ours[512], theirs[512];
    for (const auto format : formats) {
        const auto a = compat::to_chars_via_printf(ours, ours + sizeof ours, value, format);
        const auto b = std::to_chars(theirs, theirs + sizeof theirs, value, format);
        // Stops here on an error, so that no string is built from a buffer that was not properly
        // filled.
        ASSERT_EQ(a.ec, std::errc());
        EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
    }
    // With no format the shorter form wins, and fixed wins a tie: 100 is written "100", but 1e15
    // becomes "1e+15".
    const auto a = compat::to_chars_via_printf(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << "without a format";
}

TEST(CompatToChars, WritesTheStandardLibrarysShortestText) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             0.3,
                             1.0 / 3,
                             2.5e-7,
                             100.0,
                             1e15,
                             1e16,
                             1e20,
                             1.25e21,
                             123456.789,
                             9.999999e15,
                             0.000123,
                             1e-5,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             1e22,
                             4.35,
                             1e100};
    for (const double v : values) {
        expect_same_writing(v);
        // The shortest text that reads back depends on the type: a third takes 16 threes as a
        // double, but is 0.33333334 as a float.
        expect_same_writing(static_cast<float>(v));
    }
    expect_same_writing(std::numeric_limits<float>::denorm_min());
    expect_same_writing(std::numeric_limits<float>::max());
    expect_same_writing(0.1f + 0.2f);
    expect_same_writing(std::numeric_limits<double>::infinity());
    expect_same_writing(-std::numeric_limits<float>::infinity());
}

// The fixed text "123.456" needs seven characters and the buffer has four. As with std::to_chars,
// the result must then point at the end of the buffer.
TEST(CompatToChars, RefusesAFullBuffer) {
    char out[4];
    const auto r =
        compat::to_chars_via_printf(out, out + sizeof out, 123.456, std::chars_format::fixed);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, out + sizeof out);
}

}  // namespace
