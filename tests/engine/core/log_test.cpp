// A log line's "{}" fields take the arguments in turn, texts as they are and numbers in their
// shortest exact form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.hpp"

namespace engine::test {
namespace {

// Takes any callable, runs it while the log is being captured and returns what was written in
// between.
std::string logged(auto write) {
    log::begin_capture();
    write();
    return log::end_capture();
}

TEST(LogLine, FieldsTakeTheArgumentsInTurn) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string owned = "owned";
    // In the doubled braces case "{{" gives "{", "{}" takes the 1 and "}}" gives "}", then a
    // space, "}" and "{". The float 0.1f must be formatted as a float: widened to double first,
    // its shortest exact form would be 0.10000000149011612. The exponent cases sit on both sides
    // of the switch: 0.0001 and 1e15 are written out, 0.00001 and 1e16 are not.
    const Case cases[] = {
        {"texts",
         log::detail::format("{} and {} and {}", "literal", owned, std::string_view("view")),
         "literal and owned and view"},
        {"no fields", log::detail::format("plain"), "plain"},
        {"doubled braces", log::detail::format("{{{}}} }}{{", 1), "{1} }{"},
        {"booleans and characters", log::detail::format("{} {} {}", true, false, 'x'),
         "true false x"},
        {"whole numbers", log::detail::format("{} {} {}", -42, std::size_t{7}, INT64_MIN),
         "-42 7 -9223372036854775808"},
        {"a float in its shortest form", log::detail::format("{}", 0.1f), "0.1"},
        {"a double in its shortest form", log::detail::format("{}", 0.1), "0.1"},
        {"whole floats without a point", log::detail::format("{} {}", 100000.0, 2.0f), "100000 2"},
        {"small numbers with an exponent", log::detail::format("{} {}", 0.0001, 0.00001),
         "0.0001 1e-05"},
        {"large numbers with an exponent", log::detail::format("{} {}", 1e15, 1e16),
         "1000000000000000 1e+16"},
        {"not a number",
         log::detail::format("{} {}", std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<float>::infinity()),
         "inf -inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(LogLine, FormatGivesTheLineWithoutLoggingIt) {
    // The double 1.0 loses its point and reads "1", as in the table above.
    EXPECT_EQ(log::format("from {} to {}", 0.0001, 1.0), "from 0.0001 to 1");
}

TEST(LogLine, EachLevelWritesItsLine) {
    const std::string out = logged([] {
        log::info("level {} of {}", 3, 100);
        log::error("cannot open {}: {}", "a.json", "gone");
    });
    // Searched for instead of compared whole, since a logged line can carry more than the message,
    // such as the "error: " before it.
    EXPECT_NE(out.find("level 3 of 100"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot open a.json: gone"), std::string::npos) << out;
}

}  // namespace
}  // namespace engine::test
