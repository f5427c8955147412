// The real program, level 2: the hand starts at (0, -3) under a wall across y = 2 (0.4 thick,
// x from -4.6 to 1.2) inside a border. Drags that try to carry the hand through the wall or out
// through the border leave it on the near side, where it can be pressed again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

struct Point {
    float x, y;
};

struct ThroughAWall {
    const char* name;
    Point to;    // where the finger goes from the hand
    int frames;  // in this many frames (1: a flick)
    // The hand ends with its centre within these bounds.
    float min_y, max_y;
};

std::ostream& operator<<(std::ostream& out, const ThroughAWall& c) {
    return out << c.name;
}

constexpr float kHandHalf = 0.45f;
constexpr float kBelowWall = 2.0f - 0.2f - kHandHalf;
constexpr float kAboveBottom = -7.4f + 0.2f + kHandHalf;

class WallsInLevel2 : public ::testing::TestWithParam<ThroughAWall> {};

TEST_P(WallsInLevel2, StopTheHand) {
    const ThroughAWall& c = GetParam();
    TempDir dir;
    nlohmann::json script = nlohmann::json::array();
    constexpr int kDown = 5;
    script.push_back({{"frame", kDown}, {"pointer", "down"}, {"world", {0.0, -3.0}}});
    for (int i = 1; i <= c.frames; ++i) {
        const float t = static_cast<float>(i) / c.frames;
        script.push_back({{"frame", kDown + i},
                          {"pointer", "move"},
                          {"world", {c.to.x * t, -3.0f + (c.to.y + 3.0f) * t}}});
    }
    // The finger rests there a second, then lets go.
    script.push_back(
        {{"frame", kDown + c.frames + 60}, {"pointer", "up"}, {"world", {c.to.x, c.to.y}}});
    write_file(dir.file("drag.json"), script.dump());

    const RunResult r = run_grabline(
        "--scene Level02 --headless --frames " + std::to_string(kDown + c.frames + 90) +
        " --prefs " + dir.file("prefs.sqlite") + " --input " + dir.file("drag.json") +
        " --state-out " + dir.file("state.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    const auto hand = hand_position(state);
    ASSERT_TRUE(hand.is_array()) << state["report"]["Rope"].dump();
    const float x = hand[0].get<float>();
    const float y = hand[1].get<float>();
    EXPECT_NEAR(x, 0.0f, 0.02f);
    EXPECT_GE(y, c.min_y);
    EXPECT_LE(y, c.max_y);
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "None");
}

INSTANTIATE_TEST_SUITE_P(
    Drags, WallsInLevel2,
    ::testing::Values(
        ThroughAWall{
            "SlowlyUpThroughTheWall", {0, 4.6f}, 80, kBelowWall - 0.02f, kBelowWall + 0.02f},
        ThroughAWall{"FlickUpThroughTheWall", {0, 4.6f}, 1, kBelowWall - 0.02f, kBelowWall + 0.02f},
        ThroughAWall{
            "DownThroughTheBorder", {0, -9.0f}, 30, kAboveBottom - 0.02f, kAboveBottom + 0.02f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
