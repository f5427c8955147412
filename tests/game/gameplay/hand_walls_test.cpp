// Walls stop the dragged hand: the rope and the hand's TouchDrag together, through the real
// physics. Whatever the finger does, the hand's box never enters a wall, never comes out on its
// far side, slides along it at a slant and follows the finger again once the way is free; the
// goal and hazards still meet the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay_fixture.hpp"

namespace game::test {
namespace {

using engine::Vec2;

// A thin wall right of the hand (which starts at (4, -2), 0.5 wide): faces at x 5.9 and 6.1.
constexpr Vec2 kWallCentre{6, 0};
constexpr Vec2 kWallSize{0.2f, 8};
constexpr float kHandHalf = 0.25f;
// Where the hand's centre rests against the wall's near face.
constexpr float kStopX = kWallCentre.x - kWallSize.x / 2 - kHandHalf;
// Box2D keeps bodies a hair apart, never inside each other by more than its slop.
constexpr float kOverlapSlop = 0.006f;

// One leg of the finger's path: move to `to` in `frames` equal steps (1 frame: a flick).
struct Leg {
    Vec2 to;
    int frames;
};

struct WallDrag {
    const char* name;
    std::vector<Leg> legs;
    Vec2 expected;  // where the hand rests at the end
    float max_speed = 60;
    // The hand stays on the near side: the rope, anchored at the origin, never bends.
    bool near_side = true;
};

std::ostream& operator<<(std::ostream& out, const WallDrag& c) {
    return out << c.name;
}

/// How deep two boxes (centre, size) overlap: the smaller of the overlaps along x and y.
float overlap_depth(Vec2 a, Vec2 a_size, Vec2 b, Vec2 b_size) {
    const float x = std::min(a.x + a_size.x / 2, b.x + b_size.x / 2) -
                    std::max(a.x - a_size.x / 2, b.x - b_size.x / 2);
    const float y = std::min(a.y + a_size.y / 2, b.y + b_size.y / 2) -
                    std::max(a.y - a_size.y / 2, b.y - b_size.y / 2);
    return std::min(x, y);
}

/// Whether the segment a-b passes through the inside of the box (centre, size) shrunk by `inset`.
bool crosses_box(Vec2 a, Vec2 b, Vec2 centre, Vec2 size, float inset) {
    float t0 = 0, t1 = 1;
    const Vec2 lo = centre - size * 0.5f + Vec2{inset, inset};
    const Vec2 hi = centre + size * 0.5f - Vec2{inset, inset};
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float p[2] = {a.x, a.y};
    const float l[2] = {lo.x, lo.y};
    const float h[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p[axis] <= l[axis] || p[axis] >= h[axis]) return false;
            continue;
        }
        float enter = (l[axis] - p[axis]) / d[axis];
        float leave = (h[axis] - p[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 < t1;
}

class HandAgainstAWall : public RopeLevel, public ::testing::WithParamInterface<WallDrag> {};

TEST_P(HandAgainstAWall, NeverEntersItAndFollowsTheFingerWhereItIsFree) {
    const WallDrag& c = GetParam();
    add_box("Wall", kWallCentre, kWallSize);
    drag->maxSpeed = c.max_speed;
    start();
    frame();
    Vec2 finger{4.1f, -1.9f};  // pressed off the hand's centre: the offset is kept
    input.next([&](engine::Input& in) { in.pointer_down(screen_of(finger)); });
    frame();
    ASSERT_TRUE(drag->is_dragging());

    int frame_number = 0;
    Vec2 before = hand_at().xy();
    const float wall_top = kWallCentre.y + kWallSize.y / 2;
    const auto check_frame = [&] {
        const Vec2 at = hand_at().xy();
        SCOPED_TRACE("frame " + std::to_string(frame_number));
        EXPECT_LE(overlap_depth(at, {2 * kHandHalf, 2 * kHandHalf}, kWallCentre, kWallSize),
                  kOverlapSlop)
            << "the hand at (" << at.x << ", " << at.y << ") is inside the wall";
        if ((before.x < kWallCentre.x) != (at.x < kWallCentre.x)) {
            EXPECT_GE(std::min(before.y, at.y) - kHandHalf, wall_top - kOverlapSlop)
                << "the hand crossed the wall from (" << before.x << ", " << before.y << ") to ("
                << at.x << ", " << at.y << ")";
        }
        before = at;
        if (c.near_side) {
            EXPECT_EQ(path().size(), 2u) << "the rope bent on a wall it should not reach";
            EXPECT_FALSE(crosses_box({0, 0}, at, kWallCentre, kWallSize, 1e-3f))
                << "the rope runs through the wall";
        }
    };
    for (const Leg& leg : c.legs) {
        const Vec2 from = finger;
        for (int i = 1; i <= leg.frames; ++i) {
            finger = from + (leg.to - from) * (static_cast<float>(i) / leg.frames);
            const Vec2 at = finger;
            input.next([at, this](engine::Input& in) { in.pointer_move(screen_of(at)); });
            frame();
            ++frame_number;
            check_frame();
        }
        for (int i = 0; i < 30; ++i, ++frame_number) {  // the finger rests: the hand settles
            frame();
            check_frame();
        }
    }
    const Vec2 at = hand_at().xy();
    EXPECT_NEAR(at.x, c.expected.x, 0.02f);
    EXPECT_NEAR(at.y, c.expected.y, 0.02f);
    EXPECT_FLOAT_EQ(hand_at().z, 0.0f) << "the hand keeps its depth";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, HandAgainstAWall,
    ::testing::Values(
        WallDrag{"StraightIn", {{{8.1f, -1.9f}, 40}}, {kStopX, -2}},
        // Past the wall at a slant: the hand stops at the face and slides up it to the finger's
        // height.
        WallDrag{"SlantedSlide", {{{8.1f, 1.1f}, 40}}, {kStopX, 1}},
        WallDrag{"FlickAcrossInOneFrame", {{{8.1f, -1.9f}, 1}}, {kStopX, -2}},
        // A flick far faster than the wall is thick: continuous collision still stops it.
        WallDrag{"FastFlickAcrossInOneFrame", {{{8.1f, -1.9f}, 1}}, {kStopX, -2}, 6000},
        // Out past the wall, then back: the hand follows again as soon as the way is free.
        WallDrag{"OutAndBack", {{{8.1f, -1.9f}, 20}, {{3.1f, -0.9f}, 20}}, {3, -1}},
        // Along the wall, then around its end: free again, it reaches the finger.
        WallDrag{"AroundTheEnd",
                 {{{8.1f, -1.9f}, 20}, {{5.1f, 4.6f}, 20}, {{7.1f, 4.6f}, 20}},
                 {7, 4.5f},
                 60,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand still meets what it touches: a hazard loses the level, the goal is grabbed.
struct Meeting {
    const char* name;
    const char* tag;
    bool grabbed;
    bool lost;
};

void PrintTo(const Meeting& c, std::ostream* os) {
    *os << c.name;
}

class HandMeets : public RopeLevel, public ::testing::WithParamInterface<Meeting> {};

TEST_P(HandMeets, WhatItIsDraggedInto) {
    const Meeting& c = GetParam();
    add_box("Thing", {6, -2}, {0.5f, 0.5f}, c.tag);
    start();
    frame();
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({4, -2})); });
    frame();
    for (int i = 1; i <= 30; ++i) {
        const Vec2 at{4 + 0.1f * i, -2};
        input.next([at, this](engine::Input& in) { in.pointer_move(screen_of(at)); });
        frame();
    }
    EXPECT_EQ(rope->ResetHandPosition, c.grabbed);
    EXPECT_EQ(rope->LevelFail, c.lost);
    EXPECT_EQ(handler->outcome(), c.lost ? LevelOutcome::Lost : LevelOutcome::None);
    if (!c.grabbed && !c.lost) {
        EXPECT_LT(hand_at().x, 6 - 0.5f + 0.01f) << "a plain box stops it";
    }
}

INSTANTIATE_TEST_SUITE_P(Things, HandMeets,
                         ::testing::Values(Meeting{"Goal", "GameController", true, false},
                                           Meeting{"Hazard", "Finish", false, true},
                                           Meeting{"Wall", "Untagged", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rope and the drag take the same offset at the same press.
TEST_F(RopeLevel, TheDragPullsTowardThePointerMinusTheRopesDifference) {
    start();
    frame();
    input.next([&](engine::Input& in) { in.pointer_down(screen_of({4.2f, -1.9f})); });
    frame();
    ASSERT_TRUE(drag->is_dragging());
    EXPECT_NEAR(rope->Difference.x, 0.2f, 1e-3f);
    EXPECT_NEAR(rope->Difference.y, 0.1f, 1e-3f);
    EXPECT_NEAR(drag->grab_offset().x, rope->Difference.x, 1e-5f);
    EXPECT_NEAR(drag->grab_offset().y, rope->Difference.y, 1e-5f);
    input.next([&](engine::Input& in) { in.pointer_move(screen_of({1.2f, 0.1f})); });
    frame();
    ASSERT_TRUE(drag->target().has_value());
    EXPECT_NEAR(drag->target()->x, 1.0f, 1e-3f);
    EXPECT_NEAR(drag->target()->y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
