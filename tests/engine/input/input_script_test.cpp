/*
 * Checks the input script from both sides: JSON text is parsed into a list of events, and events
 * are written back to text that must parse to the same list. Successful parses are compared event
 * by event; failed ones must return no script and give one line with the file name, the place and
 * the reason. The file tests send a real temporary file through load_input_script() and expect the
 * same form of message. The last tests cover drag_events(), which turns a path of points into
 * pointer events spaced by a number of frames.
 */
#include "engine/input/input_script.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

// Fixes the file name, so the messages in these tests start with "script.json: ". Callers that
// expect success may leave `error` null.
std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr) {
    return parse_input_script(text, "script.json", error);
}

// One event for each kind, with both position spaces for pointer and touch. Coordinates may be
// written as whole numbers or decimals, and a finger is given in only one touch, so the others
// must get the default of ScriptedTouch.
TEST(InputScriptParse, ReadsEveryEventKind) {
    std::string error;
    const auto script = parse(R"([
        {"frame": 30, "pointer": "down", "world": [0.0, -2.0]},
        {"frame": 31, "pointer": "move", "screen": [640, 360.5]},
        {"frame": 32, "pointer": "up", "world": [1, 2]},
        {"frame": 40, "touch": "began", "screen": [10, 20]},
        {"frame": 41, "touch": "stationary", "world": [0.5, 0.25], "finger": 2},
        {"frame": 42, "touch": "cancelled", "screen": [0, 0]},
        {"frame": 50, "focus": false},
        {"frame": 60, "key": "Escape"},
        {"frame": 70, "press": "Canvas/WonPanel/Next"}
    ])",
                              &error);
    ASSERT_TRUE(script) << error;
    // The number in ScriptedPress is the event's index in the array, counted from 0: the press is
    // the ninth event here and so carries 8. It is not in the JSON; the parser adds it.
    const std::vector<ScriptedEvent> expected = {
        {30, ScriptedPointer{PointerPhase::down, ScriptSpace::world, {0.0f, -2.0f}}},
        {31, ScriptedPointer{PointerPhase::move, ScriptSpace::screen, {640.0f, 360.5f}}},
        {32, ScriptedPointer{PointerPhase::up, ScriptSpace::world, {1.0f, 2.0f}}},
        {40, ScriptedTouch{TouchPhase::began, ScriptSpace::screen, {10.0f, 20.0f}}},
        {41, ScriptedTouch{TouchPhase::stationary, ScriptSpace::world, {0.5f, 0.25f}, 2}},
        {42, ScriptedTouch{TouchPhase::cancelled, ScriptSpace::screen, {0.0f, 0.0f}}},
        {50, ScriptedFocus{false}},
        {60, ScriptedKey{"Escape"}},
        {70, ScriptedPress{"Canvas/WonPanel/Next", 8}},
    };
    EXPECT_EQ(script->events(), expected);
    EXPECT_EQ(script->last_frame(), 70);
}

// Order within a frame carries meaning: down then up in frame 2 is a tap, and the reverse would
// not be. events_at() must hand out the events of one frame as they were written.
TEST(InputScriptParse, EventsOfOneFrameKeepTheirWrittenOrder) {
    const auto script = parse(R"([
        {"frame": 2, "pointer": "down", "world": [0, 0]},
        {"frame": 2, "pointer": "up", "world": [0, 0]},
        {"frame": 5, "key": "A"},
        {"frame": 5, "key": "B"},
        {"frame": 5, "key": "C"}
    ])");
    ASSERT_TRUE(script);

    const auto at_two = script->events_at(2);
    // The size is asserted before indexing, so a wrong count ends the test instead of reading past
    // the end.
    ASSERT_EQ(at_two.size(), 2u);
    EXPECT_EQ(std::get<ScriptedPointer>(at_two[0].action).phase, PointerPhase::down);
    EXPECT_EQ(std::get<ScriptedPointer>(at_two[1].action).phase, PointerPhase::up);

    const auto at_five = script->events_at(5);
    ASSERT_EQ(at_five.size(), 3u);
    EXPECT_EQ(std::get<ScriptedKey>(at_five[0].action).name, "A");
    EXPECT_EQ(std::get<ScriptedKey>(at_five[1].action).name, "B");
    EXPECT_EQ(std::get<ScriptedKey>(at_five[2].action).name, "C");

    // Three kinds of miss: a frame before the first event, one in the gap between 2 and 5, and one
    // after the last.
    EXPECT_TRUE(script->events_at(0).empty());
    EXPECT_TRUE(script->events_at(3).empty());
    EXPECT_TRUE(script->events_at(6).empty());
}

TEST(InputScriptParse, EmptyArrayIsAnEmptyScript) {
    const auto script = parse("[]");
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->events().empty());
    // Frame 0 is a valid frame, so an empty script needs a value below it to say that it has no
    // last frame.
    EXPECT_EQ(script->last_frame(), -1);
    EXPECT_TRUE(script->events_at(0).empty());
}

struct MalformedCase {
    const char* name;
    // A std::string and not a literal pointer, because some cases join their text at run time,
    // such as the 5000 nested brackets.
    std::string text;
    const char* where_and_why;  // expected after "script.json: "
};

class InputScriptMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Each case must meet three conditions: no script comes back, the message starts with the file
// name and contains the expected place and reason, and it has no line break. The expected part is
// searched for and not compared whole, so a case may name just the start of a longer message.
TEST_P(InputScriptMalformed, IsRefusedWithThePlaceAndTheReason) {
    const auto& c = GetParam();
    std::string error;
    EXPECT_FALSE(parse(c.text, &error));
    EXPECT_TRUE(error.starts_with("script.json: ")) << error;
    EXPECT_NE(error.find(c.where_and_why), std::string::npos)
        << "message: " << error << "\nexpected to contain: " << c.where_and_why;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// Ends in a comma and a space so that a second event can follow it directly; a fault in that event
// is then reported under index 1.
constexpr const char* valid_first = R"({"frame": 1, "pointer": "down", "world": [0, 0]}, )";

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptMalformed,
    ::testing::Values(
        MalformedCase{"not_json", R"([{"frame": 1,,}])", "not valid JSON: parse error at line 1"},
        MalformedCase{"truncated", "[{\"frame\": 1,\n", "not valid JSON: parse error at line 2"},
        MalformedCase{"not_an_array", R"({"frame": 1, "key": "A"})",
                      "the script must be an array of events, got an object"},
        MalformedCase{"event_not_object", "[[1, 2]]", "/0: an event must be an object"},
        MalformedCase{"missing_frame", R"([{"key": "A"}])", "/0: missing \"frame\""},
        MalformedCase{"negative_frame", R"([{"frame": -1, "key": "A"}])",
                      "/0/frame: the frame must not be negative, got -1"},
        MalformedCase{"fractional_frame", R"([{"frame": 1.5, "key": "A"}])",
                      "/0/frame: the frame must be a whole number, got 1.5"},
        MalformedCase{"string_frame", R"([{"frame": "3", "key": "A"}])",
                      "/0/frame: the frame must be a whole number, got \"3\""},
        MalformedCase{"huge_frame", R"([{"frame": 99999999999, "key": "A"}])",
                      "/0/frame: the frame 99999999999 is too large"},
        MalformedCase{"no_kind", R"([{"frame": 1}])", "/0: no event kind"},
        MalformedCase{"press_without_path", R"([{"frame": 1, "press": ""}])",
                      "/0/press: a press names a button's object path such as "
                      "\"Canvas/WonPanel/Next\", got an empty text"},
        MalformedCase{"press_of_a_point", R"([{"frame": 1, "press": [1, 2]}])",
                      "/0/press: a press names a button's object path such as "
                      "\"Canvas/WonPanel/Next\", got an array"},
        MalformedCase{"press_with_a_position",
                      R"([{"frame": 1, "press": "Canvas/Play", "screen": [1, 2]}])",
                      "/0/screen: \"screen\" does not apply to a press event"},
        MalformedCase{"frame_out_of_order",
                      R"([{"frame": 5, "key": "A"}, {"frame": 5, "key": "B"},
                          {"frame": 2, "key": "C"}])",
                      "/2/frame: the frame 2 comes before frame 5 of the event above"},
        MalformedCase{"number_beyond_a_double",
                      R"([{"frame": 1, "pointer": "down", "world": [1e400, 0]}])",
                      "/0/world/0: the number 1e400 is out of range"},
        MalformedCase{"nested_too_deep", std::string(5000, '[') + std::string(5000, ']'),
                      "nested deeper than 100 levels"},
        MalformedCase{"unknown_kind", R"([{"frame": 1, "jump": true}])",
                      "/0/jump: unknown key \"jump\""},
        MalformedCase{"two_kinds", R"([{"frame": 1, "key": "A", "focus": true}])",
                      "/0: more than one event kind"},
        MalformedCase{"unknown_pointer_phase",
                      R"([{"frame": 1, "pointer": "press", "world": [0, 0]}])",
                      "/0/pointer: unknown pointer phase \"press\" (expected down, move or up)"},
        MalformedCase{"pointer_phase_not_string",
                      R"([{"frame": 1, "pointer": 1, "world": [0, 0]}])",
                      "/0/pointer: the pointer phase must be a string"},
        MalformedCase{
            "unknown_touch_phase_second_event",
            R"([{"frame": 1, "key": "A"}, {"frame": 2, "touch": "lifted", "screen": [0, 0]}])",
            "/1/touch: unknown touch phase \"lifted\" (expected began, moved, "
            "stationary, ended or cancelled)"},
        MalformedCase{"both_positions",
                      R"([{"frame": 1, "pointer": "down", "world": [0, 0], "screen": [0, 0]}])",
                      "/0: a pointer event gives \"world\" or \"screen\", not both"},
        MalformedCase{"no_position", R"([{"frame": 1, "touch": "began"}])",
                      "/0: a touch event needs a \"world\" or \"screen\" position"},
        MalformedCase{"three_coordinates", R"([{"frame": 1, "pointer": "up", "world": [0, 1, 2]}])",
                      "/0/world: a position must be an array of 2 numbers [x, y], got 3 values"},
        MalformedCase{"position_not_array", R"([{"frame": 1, "pointer": "up", "world": 5}])",
                      "/0/world: a position must be an array of 2 numbers [x, y], got a number"},
        MalformedCase{"coordinate_not_number",
                      R"([{"frame": 1, "pointer": "up", "screen": ["a", 1]}])",
                      "/0/screen/0: a coordinate must be a number, got a string"},
        MalformedCase{"coordinate_beyond_float",
                      R"([{"frame": 1, "pointer": "up", "screen": [1, 1e300]}])",
                      "/0/screen/1: the coordinate 1e+300 is out of range"},
        MalformedCase{"extra_key_in_later_event",
                      (std::string("[") + valid_first +
                       R"({"frame": 2, "pointer": "up", "world": [0, 0], "button": 1}])"),
                      "/1/button: unknown key \"button\""},
        MalformedCase{"escaped_key_in_path", R"([{"frame": 1, "key": "A", "a/b~": 1}])",
                      "/0/a~1b~0: unknown key"},
        MalformedCase{"position_on_focus", R"([{"frame": 1, "focus": true, "world": [0, 0]}])",
                      "/0/world: \"world\" does not apply to a focus event"},
        MalformedCase{"finger_on_pointer",
                      R"([{"frame": 1, "pointer": "down", "world": [0, 0], "finger": 1}])",
                      "/0/finger: \"finger\" does not apply to a pointer event"},
        MalformedCase{"negative_finger",
                      R"([{"frame": 1, "touch": "began", "screen": [0, 0], "finger": -1}])",
                      "/0/finger: a finger must be a whole number from 0 to 1000, got -1"},
        MalformedCase{"focus_not_bool", R"([{"frame": 1, "focus": "no"}])",
                      "/0/focus: focus must be true or false, got a string"},
        MalformedCase{"unknown_key_name", R"([{"frame": 1, "key": "Escap"}])",
                      "/0/key: unknown key name \"Escap\""},
        MalformedCase{"empty_key_name", R"([{"frame": 1, "key": ""}])",
                      "/0/key: unknown key name"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test its own path but creates no file; a test calls write() when it wants one.
class InputScriptFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id are both in the file name, so tests that run at the
        // same time in separate processes do not overwrite each other's script.
        path_ =
            std::filesystem::path(::testing::TempDir()) /
            (std::string("grabline_") + test->name() + "_" + std::to_string(getpid()) + ".json");
    }
    // Also runs when the test has removed the file itself: remove() returns false for a missing
    // path and does not throw.
    void TearDown() override { std::filesystem::remove(path_); }
    // The temporary stream is closed at the end of the statement, so the text is on file before a
    // test loads it. Binary mode keeps line breaks as given.
    void write(std::string_view text) { std::ofstream(path_, std::ios::binary) << text; }

    std::filesystem::path path_;
};

TEST_F(InputScriptFile, LoadsAFile) {
    write(R"([{"frame": 3, "key": "Space"}])");
    std::string error;
    const auto script = load_input_script(path_.string(), &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events_at(3).size(), 1u);
}

// The same path is loaded twice, first with a bad key and then with the file gone, and `error` is
// reused. The second message must replace the first: if it were appended, the string would still
// start with the key error.
TEST_F(InputScriptFile, ErrorsNameTheFile) {
    write(R"([{"frame": 3, "key": "Nope"}])");
    std::string error;
    EXPECT_FALSE(load_input_script(path_.string(), &error));
    EXPECT_EQ(error, path_.string() + ": /0/key: unknown key name \"Nope\"");

    std::filesystem::remove(path_);
    EXPECT_FALSE(load_input_script(path_.string(), &error));
    // Only the start is fixed here; what follows in the message is left open.
    EXPECT_TRUE(error.starts_with(path_.string() + ": cannot open input script")) << error;
}

// The values are picked for rounding: 0.1f, 1.0f / 3.0f and 1e-7f have no exact decimal form of a
// few digits, yet the text must give back the same floats, since the events are compared with ==.
// Two events share frame 4, so their order is checked as well, and the press carries 5, its index
// in this list.
TEST(InputScriptText, ReadsBackToTheSameEvents) {
    const std::vector<ScriptedEvent> events = {
        {0, ScriptedPointer{PointerPhase::down, ScriptSpace::world, {0.1f, -2.75f}}},
        {4, ScriptedPointer{PointerPhase::move, ScriptSpace::screen, {1e-7f, 12345.678f}}},
        {4, ScriptedTouch{TouchPhase::ended, ScriptSpace::world, {-0.3f, 1.0f / 3.0f}, 1}},
        {9, ScriptedFocus{true}},
        {12, ScriptedKey{"Escape"}},
        {13, ScriptedPress{"Canvas/SafeArea/Play", 5}},
    };
    const std::string text = input_script_text(events);
    std::string error;
    const auto script = parse(text, &error);
    ASSERT_TRUE(script) << error << "\n" << text;
    EXPECT_EQ(script->events(), events);
    // Parsing back would also succeed with 0.10000000149011612, so the short form needs its own
    // check. The comma ends the number.
    EXPECT_NE(text.find("0.1,"), std::string::npos) << "short decimals: " << text;
}

// Builds the expected events in world space, the space that drag_events() uses for its path.
ScriptedEvent pointer_at(int frame, PointerPhase phase, Vec2 at) {
    return {frame, ScriptedPointer{phase, ScriptSpace::world, at}};
}

// With start 10 and step 5 the three points fall on frames 10, 15 and 20. The release comes one
// step later, on 25, at the last point again, so n points give n + 1 events.
TEST(DragEvents, GoesDownMovesAndUpAlongThePath) {
    const std::vector<Vec2> path = {{0, 0}, {1, 0}, {1, 1}};
    const std::vector<ScriptedEvent> expected = {
        pointer_at(10, PointerPhase::down, {0, 0}),
        pointer_at(15, PointerPhase::move, {1, 0}),
        pointer_at(20, PointerPhase::move, {1, 1}),
        pointer_at(25, PointerPhase::up, {1, 1}),
    };
    EXPECT_EQ(drag_events(10, path, 5), expected);
}

TEST(DragEvents, EdgeCases) {
    // No points means no events at all, not even a press without a release.
    EXPECT_TRUE(drag_events(3, {}, 2).empty());

    // A single point gives no move: down on frame 3 and up on 3 + 2 = 5, at the same place.
    const std::vector<ScriptedEvent> tap = {pointer_at(3, PointerPhase::down, {2, 2}),
                                            pointer_at(5, PointerPhase::up, {2, 2})};
    EXPECT_EQ(drag_events(3, {{2, 2}}, 2), tap);

    // A step below one frame would put the whole drag in one frame.
    const auto squeezed = drag_events(0, {{0, 0}, {1, 1}}, 0);
    // A step of 0 is treated as 1, which puts down, move and up on frames 0, 1 and 2.
    ASSERT_EQ(squeezed.size(), 3u);
    EXPECT_EQ(squeezed[1].frame, 1);
    EXPECT_EQ(squeezed[2].frame, 2);
}

}  // namespace
