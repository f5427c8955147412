// Changing boxes in place (reshaping, sensor flag), point queries, and the per-step callback
// of step_fixed.
#include "engine/core/log.hpp"
#include "physics_test_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::physics::testing {
namespace {

// Edits boxes that already sit in a world, then checks the effect through contact events, line
// casts, point queries and body positions. Contacts are produced by stepping and handed over once
// by take_contacts, so a test that empties the list first can tell new events from old. Refused
// edits must leave the box as it was. The last test drives step_fixed and watches its callback
// from inside the run.
class WorldEditsTest : public PhysicsTest {};

TEST_F(WorldEditsTest, ReshapingABoxKeepsItsContactsAndMovesItsFaces) {
    const BoxBody wall = add_wall({0, 0}, {2, 2}, 1);
    // The hand spans x from 0.7 to 1.7 and so overlaps the wall, whose right face is at 1. The
    // first step therefore reports a begin.
    add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    world.step(kDefaultFixedStep);
    ASSERT_EQ(world.take_contacts().size(), 1u);

    // Width 2.2 around x = -0.1 spans -1.2 to 1. The face touching the hand stays at 1 while the
    // left one moves from -1 to -1.2, so the contact must survive the reshape.
    ASSERT_TRUE(world.set_box(wall.shape, {2.2f, 2}, {-0.1f, 0}, 0));
    for (int i = 0; i < 3; ++i) world.step(kDefaultFixedStep);
    EXPECT_TRUE(world.take_contacts().empty()) << "no end and no new begin";
    const auto hit = world.linecast({-5, 0}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -1.2f, 1e-4f);

    ASSERT_TRUE(world.set_box(wall.shape, {0.5f, 0.5f}, {-3, 0}, 0.3f));
    world.step(kDefaultFixedStep);
    const auto events = world.take_contacts();
    ASSERT_EQ(events.size(), 1u) << "moved out from under the hand";
    EXPECT_EQ(events[0].kind, ContactEvent::Kind::end);
}

TEST_F(WorldEditsTest, ABadReshapeIsRefusedAndChangesNothing) {
    const BoxBody wall = add_wall({0, 0}, {2, 2}, 7);
    log::begin_capture();
    EXPECT_FALSE(world.set_box(wall.shape, {0, 1}, {0, 0}, 0));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("box (user 7) not reshaped: size (0, 1) must be positive"),
              std::string::npos)
        << logged;
    // The left face is still at -1, so the refused size was not partly applied.
    const auto hit = world.linecast({-5, 0}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -1, 1e-4f);
}

TEST_F(WorldEditsTest, ASensorStopsBlockingAndBlocksAgainWhenCleared) {
    const BoxBody wall = add_wall({0, 0}, {1, 4}, 1);
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {-3, 0}, {1, 1}, 2);
    world.set_shape_sensor(wall.shape, true);
    world.set_linear_velocity(hand.body, {10, 0});
    // 30 steps of 1/60 s at speed 10 cover 5 units, from x = -3 to about 2, past the wall's right
    // face at 0.5. The touch gives one begin and one end.
    for (int i = 0; i < 30; ++i) world.step(kDefaultFixedStep);
    EXPECT_GT(world.transform(hand.body).position.x, 1) << "went through";
    EXPECT_EQ(world.take_contacts().size(), 2u) << "but the touch was reported";

    world.set_shape_sensor(wall.shape, false);
    world.set_linear_velocity(hand.body, {-10, 0});
    for (int i = 0; i < 30; ++i) world.step(kDefaultFixedStep);
    // The hand now comes from the right and rests against the face at 0.5, which puts its centre
    // half its width further, at x = 1.
    EXPECT_NEAR(world.transform(hand.body).position.x, 1, 0.03f) << "stopped on the far side";
}

TEST_F(WorldEditsTest, OverlapPointFindsBoxesHoldingThePointEdgesIncluded) {
    const BoxBody a = add_wall({0, 0}, {2, 2}, 1);
    const BoxBody b = add_wall({1, 1}, {2, 2}, 2, 0, 1u << 3);
    const BoxBody turned = add_wall({5, 0}, {2, 0.2f}, 3, 3.14159265f / 4);

    EXPECT_EQ(world.overlap_point({0.5f, 0.5f}), (std::vector<ShapeId>{a.shape, b.shape}));
    // The point is a corner of the first box and the centre of the second.
    EXPECT_EQ(world.overlap_point({1, 1}), (std::vector<ShapeId>{a.shape, b.shape})) << "corner";
    EXPECT_EQ(world.overlap_point({0.5f, 0.5f}, 1u << 3), (std::vector<ShapeId>{b.shape}));
    EXPECT_EQ(world.overlap_point({-1.01f, 0}), (std::vector<ShapeId>{}));
    EXPECT_EQ(world.overlap_point({5.5f, 0.5f}), (std::vector<ShapeId>{turned.shape}));
    // The point is 0.35 from the bar's long axis, beyond its half thickness of 0.1, yet within the
    // bar's axis-aligned bounds, so a test of the bounds alone would wrongly find it.
    EXPECT_EQ(world.overlap_point({5.5f, 0}), (std::vector<ShapeId>{})) << "outside the slant";

    world.set_shape_enabled(a.shape, false);
    EXPECT_EQ(world.overlap_point({0.5f, 0.5f}), (std::vector<ShapeId>{b.shape}));
}

TEST_F(WorldEditsTest, StepFixedCallsBackBeforeEveryStepItRuns) {
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {0, 0}, {1, 1}, 1);
    std::vector<float> seen_x;
    const auto before = [&](float dt) {
        EXPECT_FLOAT_EQ(dt, kDefaultFixedStep);
        seen_x.push_back(world.transform(hand.body).position.x);
        // The velocity set here applies to the step that follows: 6 / 60 = 0.1 per step, so the
        // calls see x = 0, 0.1 and 0.2.
        world.set_linear_velocity(hand.body, {6, 0});
    };
    EXPECT_EQ(world.step_fixed(3 * kDefaultFixedStep, before), 3);
    ASSERT_EQ(seen_x.size(), 3u);
    EXPECT_NEAR(seen_x[1], 0.1f, 1e-5f) << "each call sees the previous step";
    EXPECT_NEAR(seen_x[2], 0.2f, 1e-5f);
    EXPECT_EQ(world.step_fixed(kDefaultFixedStep / 2, before), 0);
    EXPECT_EQ(seen_x.size(), 3u) << "no step, no call";
}

}  // namespace
}  // namespace engine::physics::testing
