// The primary pointer stands for a finger: while no touch is down, a held pointer also appears
// as touch 0 with a finger's phases; a touch takes over at once, and the stand-in never drives
// the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {
namespace {

std::string phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began:
            return "began";
        case TouchPhase::moved:
            return "moved";
        case TouchPhase::stationary:
            return "stationary";
        case TouchPhase::ended:
            return "ended";
        case TouchPhase::cancelled:
            return "cancelled";
    }
    return "?";
}

/// The touches of a frame as "finger:phase@x", the pointer as "P" (held), "+" (went down) and
/// "-" (went up).
std::string frame_state(const Input& in) {
    std::string out;
    for (int i = 0; i < in.touch_count(); ++i) {
        const Touch& t = in.touch(i);
        out += (t.finger_id == Touch::kPointerFingerId ? std::string("ptr")
                                                       : std::to_string(t.finger_id)) +
               ":" + phase_name(t.phase) + "@" + std::to_string(static_cast<int>(t.position.x)) +
               " ";
    }
    out += "|";
    if (in.pointer_went_down()) out += "+";
    if (in.pointer_held()) out += "P";
    if (in.pointer_went_up()) out += "-";
    return out;
}

using Events = std::function<void(Input&)>;

struct PointerCase {
    const char* name;
    std::vector<Events> frames;  // the events fed before each frame
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const PointerCase& c) {
    return out << c.name;
}

class PointerAsTouch : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerAsTouch, GivesTheTouchesAFingerWould) {
    const PointerCase& c = GetParam();
    Input in;
    std::vector<std::string> seen;
    for (const Events& events : c.frames) {
        in.begin_frame();
        if (events) events(in);
        seen.push_back(frame_state(in));
    }
    EXPECT_EQ(seen, c.expected);
}

const Vec2 at10{10, 0}, at20{20, 0}, at30{30, 0};

INSTANTIATE_TEST_SUITE_P(
    Sequences, PointerAsTouch,
    ::testing::Values(PointerCase{"PressMoveRestRelease",
                                  {[](Input& in) { in.pointer_down(at10); },
                                   [](Input& in) { in.pointer_move(at20); }, nullptr,
                                   [](Input& in) { in.pointer_up(at30); }, nullptr},
                                  {"ptr:began@10 |+P", "ptr:moved@20 |P", "ptr:stationary@20 |P",
                                   "ptr:ended@30 |-", "|"}},
                      PointerCase{
                          "AHoverIsNoTouch", {[](Input& in) { in.pointer_move(at10); }}, {"|"}},
                      PointerCase{"PressAndMoveInOneFrameBegins",
                                  {[](Input& in) {
                                      in.pointer_down(at10);
                                      in.pointer_move(at20);
                                  }},
                                  {"ptr:began@20 |+P"}},
                      // The finger drives the pointer; the pointer adds no second touch.
                      PointerCase{"AFingerIsTheOnlyTouch",
                                  {[](Input& in) { in.touch_event(4, TouchPhase::began, at10); },
                                   [](Input& in) { in.touch_event(4, TouchPhase::moved, at20); },
                                   [](Input& in) { in.touch_event(4, TouchPhase::ended, at20); }},
                                  {"4:began@10 |+P", "4:moved@20 |P", "4:ended@20 |-"}},
                      // A finger that comes down while the mouse is held takes touch 0 over.
                      PointerCase{"AFingerTakesOver",
                                  {[](Input& in) { in.pointer_down(at10); },
                                   [](Input& in) { in.touch_event(2, TouchPhase::began, at30); },
                                   [](Input& in) { in.pointer_move(at20); }},
                                  {"ptr:began@10 |+P", "2:began@30 |P", "2:stationary@30 |P"}},
                      // Released and pressed again between two frames: a new touch begins.
                      PointerCase{"ReleaseAndPressBetweenFrames",
                                  {[](Input& in) { in.pointer_down(at10); },
                                   [](Input& in) {
                                       in.pointer_up(at10);
                                       in.pointer_down(at30);
                                   }},
                                  {"ptr:began@10 |+P", "ptr:began@30 |+P-"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
