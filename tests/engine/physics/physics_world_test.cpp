// The world's clock (fixed steps with a capped backlog), body settings, and how stale handles
// and bad settings are refused.
#include "engine/core/log.hpp"
#include "physics_test_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::physics::testing {
namespace {

// Checks the simulated clock, the body options and the refusal of bad handles and values on the
// fixture's PhysicsWorld. The clock tests push a body along x at 1 unit per second, so its x can
// be compared with the number of steps run. The refusal tests make bad calls between
// log::begin_capture and log::end_capture, then look for the offending value in the captured text
// and check that the world did not change. The handle tests destroy and recreate bodies to show
// that an old handle cannot reach whatever now uses its slot.
class FixedStepTest : public PhysicsTest {
  protected:
    /// A dynamic body moving at 1 unit/s: its x is the simulated time.
    BodyId add_clock_body() {
        BodyDef def;
        def.type = BodyType::dynamic_body;
        // A body that fell asleep would stop moving, and its x would no longer tell the time.
        def.allow_sleep = false;
        const BodyId body = world.create_body(def);
        world.set_linear_velocity(body, {1, 0});
        return body;
    }
};

// The expected count is the number of whole steps the frame covers, cut down to max_steps.
struct FrameCase {
    float fixed_step;
    int max_steps;
    float frame;
    int expected_steps;
};

class FixedStepFrameTest : public FixedStepTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FixedStepFrameTest, AFrameRunsTheStepsItCovers) {
    const FrameCase c = GetParam();
    world.set_fixed_step(c.fixed_step);
    world.set_max_steps_per_frame(c.max_steps);
    const BodyId clock = add_clock_body();
    EXPECT_EQ(world.step_fixed(c.frame), c.expected_steps);
    // Position shows that the steps really ran at the configured length; the return value alone
    // would not prove it.
    EXPECT_NEAR(world.transform(clock).position.x, c.expected_steps * c.fixed_step, 1e-6f);
    // This must hold for capped frames too: after a 10 s frame limited to 4 steps, less than one
    // step of time may remain stored.
    EXPECT_LT(world.accumulated_time(), c.fixed_step);
}

// In the first case 1/30 s covers two steps of 1/60 s. With a cap of 2, a frame of 1/15 s covers
// four steps but runs two. With steps of 1/120 s, a frame of 1/30 s runs four, which is below its
// cap of 8.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepFrameTest,
    ::testing::Values(FrameCase{1 / 60.0f, 4, 1 / 30.0f, 2}, FrameCase{1 / 60.0f, 4, 1 / 60.0f, 1},
                      FrameCase{1 / 60.0f, 4, 1 / 120.0f, 0},
                      FrameCase{1 / 60.0f, 4, 10.0f, 4},  // a huge frame is capped
                      FrameCase{1 / 60.0f, 2, 1 / 15.0f, 2}, FrameCase{1 / 120.0f, 8, 1 / 30.0f, 4},
                      FrameCase{1 / 60.0f, 4, 0.0f, 0}));

TEST_F(FixedStepTest, ShortFramesAddUpAndLongOnesDropTheirBacklog) {
    const BodyId clock = add_clock_body();
    EXPECT_EQ(world.step_fixed(1 / 120.0f), 0);
    // Two halves of 1/120 s make one full step of 1/60 s, so the first call runs nothing and the
    // second runs one.
    EXPECT_EQ(world.step_fixed(1 / 120.0f), 1);
    EXPECT_EQ(world.step_fixed(0.025f), 1);  // 1.5 steps: half a step carried over
    EXPECT_NEAR(world.accumulated_time(), 0.5f / 60, 1e-6f);
    // The carried half step plus this half makes one step, bringing the total to three.
    EXPECT_EQ(world.step_fixed(1 / 120.0f), 1);

    // Five seconds would be 300 steps; the default cap allows 4, and the rest is thrown away
    // instead of running in later frames.
    EXPECT_EQ(world.step_fixed(5.0f), 4);
    EXPECT_EQ(world.step_fixed(1 / 60.0f), 1) << "the dropped time does not come back";
    // The steps run so far are 0 + 1 + 1 + 1 + 4 + 1 = 8, each moving the body by 1/60.
    EXPECT_NEAR(world.transform(clock).position.x, 8 / 60.0f, 1e-5f);
}

// Adding and subtracting 1/60 as a float leaves rounding residue. Over 600 frames that residue
// must not make one frame run no step and another run two.
TEST_F(FixedStepTest, ManySixtiethFramesRunOneStepEach) {
    add_clock_body();
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_EQ(world.step_fixed(1 / 60.0f), 1) << "frame " << frame;
    }
}

TEST_F(FixedStepTest, RawStepRunsExactlyTheGivenTime) {
    const BodyId clock = add_clock_body();
    // Three default steps would fit in 0.05 s, but the raw call takes the time as given, and the
    // body moves by 0.05.
    world.step(0.05f);
    EXPECT_NEAR(world.transform(clock).position.x, 0.05f, 1e-6f);
}

TEST_F(FixedStepTest, BadTimesAreRefusedWithAMessage) {
    const BodyId clock = add_clock_body();
    log::begin_capture();
    EXPECT_EQ(world.step_fixed(-1), 0);
    EXPECT_EQ(world.step_fixed(NAN), 0);
    world.step(-0.1f);
    world.set_fixed_step(0);
    world.set_max_steps_per_frame(0);
    // Capture ends before the checks, so the log is back to normal whichever of them fail.
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("frame time -1 refused"), std::string::npos) << logged;
    EXPECT_NE(logged.find("frame time nan refused"), std::string::npos) << logged;
    EXPECT_NE(logged.find("step of -0.1 s refused"), std::string::npos) << logged;
    EXPECT_NE(logged.find("fixed step of 0 s refused"), std::string::npos) << logged;
    EXPECT_NE(logged.find("at most 0 steps per frame refused"), std::string::npos) << logged;
    // A refused setter keeps the previous value, here still the default.
    EXPECT_FLOAT_EQ(world.fixed_step(), kDefaultFixedStep);
    EXPECT_EQ(world.max_steps_per_frame(), kDefaultMaxStepsPerFrame);
    EXPECT_FLOAT_EQ(world.transform(clock).position.x, 0);
    // A NaN that got into the stored time would make later comparisons with the step length false,
    // and the clock would stop for good.
    EXPECT_EQ(world.step_fixed(1 / 60.0f), 1) << "the clock still works afterwards";
}

class BodySettingsTest : public PhysicsTest {};

TEST_F(BodySettingsTest, GravityScaleAndFixedRotation) {
    world.set_gravity({0, -10});
    BodyDef falling;
    falling.type = BodyType::dynamic_body;
    falling.position = {0, 5};
    falling.fixed_rotation = false;
    BodyDef floating = falling;
    // Ten units to the side, so that the two bodies cannot touch and gravity scale is what
    // separates their results.
    floating.position = {10, 5};
    floating.gravity_scale = 0;
    BoxShapeDef box;
    const BodyId a = world.create_body(falling);
    const BodyId b = world.create_body(floating);
    world.add_box(a, box);
    world.add_box(b, box);
    for (int i = 0; i < 30; ++i) world.step(kDefaultFixedStep);
    // Thirty steps are half a second. Under a gravity of 10 that is a fall of about 1.25 units,
    // from 5 to roughly 3.7.
    EXPECT_LT(world.transform(a).position.y, 4);
    EXPECT_FLOAT_EQ(world.transform(b).position.y, 5);
    EXPECT_EQ(world.gravity(), (Vec2{0, -10}));
}

TEST_F(BodySettingsTest, AFixedRotationBodyDoesNotTipOverACorner) {
    world.set_gravity({0, -10});
    add_wall({0, -0.5f}, {2, 1}, 1);  // floor top at y = 0, right edge at x = 1
    // Drops one box for 40 steps, about two thirds of a second, and returns how far it turned in
    // either direction.
    auto drop = [&](bool fixed) {
        BodyDef def;
        def.type = BodyType::dynamic_body;
        def.position = {1.3f, 0.6f};  // mostly past the edge: it tips unless held upright
        def.fixed_rotation = fixed;
        const BodyId body = world.create_body(def);
        BoxShapeDef box;
        world.add_box(body, box);
        for (int i = 0; i < 40; ++i) world.step(kDefaultFixedStep);
        return std::abs(world.transform(body).angle);
    };
    EXPECT_GT(drop(false), 0.05f);
    // The comparison is exact because a body with fixed rotation must not turn at all, not merely
    // turn very little.
    EXPECT_EQ(drop(true), 0.0f);
}

TEST_F(BodySettingsTest, TeleportAndVelocityRoundTrip) {
    const BoxBody hand = add_box_body(BodyType::kinematic_body, {1, 2}, {1, 1}, 5, 0.25f);
    EXPECT_EQ(world.transform(hand.body).position, (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(world.transform(hand.body).angle, 0.25f);
    world.set_transform(hand.body, {-3, 4}, 1.5f);
    world.set_linear_velocity(hand.body, {2, 0});
    EXPECT_EQ(world.linear_velocity(hand.body), (Vec2{2, 0}));
    world.step(0.5f);
    // The teleport puts it at x = -3, and half a second at 2 units per second brings it to -2. The
    // angle stays at the teleported 1.5, since only a linear velocity was set.
    EXPECT_NEAR(world.transform(hand.body).position.x, -2, 1e-5f);
    EXPECT_FLOAT_EQ(world.transform(hand.body).angle, 1.5f);
    EXPECT_EQ(world.body_user(hand.body), 5u);
    EXPECT_EQ(world.shape_body(hand.shape), hand.body);
}

class HandleTest : public PhysicsTest {};

TEST_F(HandleTest, DestroyedHandlesStayStaleWhenTheirSlotIsReused) {
    const BoxBody first = add_wall({0, 0}, {1, 1}, 1);
    world.destroy_body(first.body);
    EXPECT_FALSE(world.is_valid(first.body));
    EXPECT_FALSE(world.is_valid(first.shape)) << "a body takes its shapes with it";
    const BoxBody second = add_wall({0, 0}, {1, 1}, 2);
    // Equal slots with one handle valid and the other not show that validity depends on more than
    // the slot number.
    EXPECT_EQ(second.body.slot, first.body.slot) << "the slot is reused...";
    EXPECT_FALSE(world.is_valid(first.body)) << "...but the old handle is not revived";
    EXPECT_FALSE(world.is_valid(first.shape));
    EXPECT_TRUE(world.is_valid(second.body));
    EXPECT_EQ(world.body_count(), 1u);
    EXPECT_EQ(world.shape_count(), 1u);

    log::begin_capture();
    EXPECT_FALSE(world.destroy_body(first.body));
    EXPECT_FALSE(world.set_transform(first.body, {1, 1}, 0));
    EXPECT_FALSE(world.set_shape_enabled(first.shape, false));
    // add_box returns a shape handle rather than a bool, so refusal shows up as an invalid handle.
    EXPECT_FALSE(world.is_valid(world.add_box(first.body, BoxShapeDef{})));
    EXPECT_FALSE(world.destroy_shape(first.shape));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("cannot destroy body: body 0#0 does not exist"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("cannot move body"), std::string::npos) << logged;
    EXPECT_NE(logged.find("cannot disable shape"), std::string::npos) << logged;
    EXPECT_NE(logged.find("cannot add box"), std::string::npos) << logged;
    EXPECT_NE(logged.find("cannot destroy shape"), std::string::npos) << logged;
    // The live body was not touched by any of it.
    EXPECT_EQ(world.transform(second.body).position, (Vec2{0, 0}));
    // Disabling through the stale shape handle must not switch off the shape that is alive now.
    EXPECT_TRUE(world.shape_enabled(second.shape));
}

TEST_F(HandleTest, DestroyingAShapeLeavesItsBodyAndSiblings) {
    const BoxBody wall = add_wall({0, 0}, {1, 1}, 1);
    BoxShapeDef other;
    other.centre = {3, 0};
    other.user = 2;
    const ShapeId sibling = world.add_box(wall.body, other);
    world.destroy_shape(wall.shape);
    EXPECT_TRUE(world.is_valid(wall.body));
    EXPECT_TRUE(world.is_valid(sibling));
    // The ray crosses the place of the destroyed shape and stops at x = 1, short of the sibling
    // centred at x = 3.
    EXPECT_FALSE(world.linecast({-5, 0}, {1, 0}));
    EXPECT_EQ(world.linecast({-5, 0}, {5, 0})->shape_user, 2u);
    world.destroy_body(wall.body);
    EXPECT_EQ(world.shape_count(), 0u);
}

// The text in what is both the label of the case and the part of the log message that must name
// the bad value.
struct BadBox {
    const char* what;
    BoxShapeDef def;
};

// Starts from the default box and applies one change, so a refusal can only come from that change.
// The parameter is a plain function pointer, so only lambdas without captures can be passed.
BoxShapeDef box_with(void (*change)(BoxShapeDef&)) {
    BoxShapeDef def;
    def.user = 42;
    change(def);
    return def;
}

TEST_F(HandleTest, BadSettingsAreRefusedWithTheirValues) {
    const BadBox cases[] = {
        {"size (0, 1)", box_with([](BoxShapeDef& d) {
             d.size = {0, 1};
         })},
        {"size (1, -2)", box_with([](BoxShapeDef& d) {
             d.size = {1, -2};
         })},
        {"size (inf, 1)", box_with([](BoxShapeDef& d) {
             d.size = {INFINITY, 1};
         })},
        {"centre (nan, 0)", box_with([](BoxShapeDef& d) {
             d.centre = {NAN, 0};
         })},
        {"density -1", box_with([](BoxShapeDef& d) { d.density = -1; })},
    };
    const BodyId body = world.create_body(BodyDef{});
    for (const BadBox& c : cases) {
        // A new capture for each case keeps an earlier message from satisfying a later check.
        log::begin_capture();
        const ShapeId shape = world.add_box(body, c.def);
        const std::string logged = log::end_capture();
        EXPECT_FALSE(world.is_valid(shape)) << c.what;
        EXPECT_NE(logged.find("box (user 42)"), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.what), std::string::npos) << logged;
    }
    EXPECT_EQ(world.shape_count(), 0u);

    BodyDef bad_body;
    bad_body.position = {NAN, 1};
    bad_body.user = 9;
    log::begin_capture();
    EXPECT_FALSE(world.is_valid(world.create_body(bad_body)));
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("body (user 9) refused: position (nan, 1)"), std::string::npos) << logged;
    // Only the valid body created for the box cases is counted; the refused one left nothing
    // behind.
    EXPECT_EQ(world.body_count(), 1u);
}

TEST_F(HandleTest, AMovedWorldKeepsItsBodiesAndContacts) {
    add_wall({0, 0}, {2, 2}, 1);
    // The wall reaches x = 1 and this box starts at 0.7, so they overlap by 0.3 and the first step
    // after the move has a contact to report.
    add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    PhysicsWorld moved = std::move(world);
    moved.step(kDefaultFixedStep);
    EXPECT_EQ(moved.take_contacts().size(), 1u);
    EXPECT_TRUE(moved.linecast({5, 0}, {-5, 0}));
    world = PhysicsWorld{Vec2{}};  // the fixture's world is usable again after assignment
}

}  // namespace
}  // namespace engine::physics::testing
