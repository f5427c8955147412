// Contact begin/end events: which body types touch, and the end events that come from
// disabling, destroying, refiltering and retyping while shapes touch.
#include "physics_test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace engine::physics::testing {
namespace {

using Kind = ContactEvent::Kind;

/// A begin or end between two shape users, in either order.
struct Touch {
    Kind kind;
    // User values of the two shapes, smaller first as touches() stores them, so {1, 2} matches
    // whichever shape the world reported as a.
    std::uint64_t first, second;
    bool operator==(const Touch&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failed comparison as "begin 1-2"
// instead of raw bytes.
void PrintTo(const Touch& t, std::ostream* out) {
    *out << (t.kind == Kind::begin ? "begin " : "end ") << t.first << "-" << t.second;
}

// Reduces events to what most tests compare, keeping their order: a begin with shape users a = 2
// and b = 1 becomes {begin, 1, 2}. Body users and handles are dropped, so a test that needs them
// reads the events itself.
std::vector<Touch> touches(const std::vector<ContactEvent>& events) {
    std::vector<Touch> result;
    for (const ContactEvent& e : events) {
        result.push_back({e.kind, std::min(e.shape_user_a, e.shape_user_b),
                          std::max(e.shape_user_a, e.shape_user_b)});
    }
    return result;
}

class ContactEventsTest : public PhysicsTest {
  protected:
    // Takes the queue once, after the last step, so the result holds the events of all the steps
    // and also anything queued before the call. A test that wants only the new ones must empty the
    // queue first.
    std::vector<Touch> step_and_take(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.step(kDefaultFixedStep);
        return touches(world.take_contacts());
    }
    // Reads the queue without stepping, to catch events raised directly by a change to the world.
    std::vector<Touch> take() { return touches(world.take_contacts()); }
};

TEST_F(ContactEventsTest, DynamicAgainstStaticBeginsAndEnds) {
    add_wall({0, 0}, {2, 2}, 1);
    // The hand's left edge is at 1.2 - 0.5 = 0.7 and the wall's right face at 1, so they overlap
    // by 0.3 from the start. Other tests here reuse this placement.
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    EXPECT_EQ(world.pending_contact_count(), 0u) << "nothing happens outside a step";
    world.step(kDefaultFixedStep);
    const std::vector<ContactEvent> events = world.take_contacts();
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& begin = events[0];
    EXPECT_EQ(begin.kind, Kind::begin);
    const std::set<std::uint64_t> users{begin.shape_user_a, begin.shape_user_b};
    EXPECT_EQ(users, (std::set<std::uint64_t>{1, 2}));
    // Body users and handles belong to the same side as the shape users.
    const bool hand_is_a = begin.shape_user_a == 2;
    EXPECT_EQ(hand_is_a ? begin.body_user_a : begin.body_user_b, 2u);
    EXPECT_EQ(hand_is_a ? begin.shape_a : begin.shape_b, hand.shape);
    EXPECT_EQ(hand_is_a ? begin.body_a : begin.body_b, hand.body);
    EXPECT_TRUE(world.take_contacts().empty()) << "taking empties the queue";

    EXPECT_TRUE(step_and_take(5).empty()) << "still touching: no new events";
    // Unlike disabling or destroying a shape, a teleport is noticed by the next step, so the end
    // is looked for after stepping.
    world.set_transform(hand.body, {5, 0}, 0);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::end, 1, 2}}));
    world.set_transform(hand.body, {-1.2f, 0}, 0);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}})) << "teleported back in";
}

TEST_F(ContactEventsTest, DynamicAgainstKinematicTouches) {
    add_box_body(BodyType::kinematic_body, {0, 0}, {2, 2}, 1);
    add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
}

TEST_F(ContactEventsTest, KinematicNeverTouchesStaticOrKinematic) {
    add_wall({0, 0}, {2, 2}, 1);
    // Spans x 0 to 1, wholly inside the wall, so the lack of events comes from the body types and
    // not from distance.
    const BoxBody hand = add_box_body(BodyType::kinematic_body, {0.5f, 0}, {1, 1}, 2);
    add_box_body(BodyType::kinematic_body, {-0.5f, 0}, {1, 1}, 3);
    EXPECT_TRUE(step_and_take(3).empty());
    // Sweeping it right through the wall by velocity changes nothing either.
    world.set_linear_velocity(hand.body, {-60, 0});
    EXPECT_TRUE(step_and_take(10).empty());
    // Proves the sweep really happened: the body started at 0.5 and has to be well past the wall's
    // far face at -1.
    EXPECT_LT(world.transform(hand.body).position.x, -5);
}

TEST_F(ContactEventsTest, DisablingATouchingShapeEndsItsContactAtOnce) {
    const BoxBody wall = add_wall({0, 0}, {2, 2}, 1);
    add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    ASSERT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    world.set_shape_enabled(wall.shape, false);
    EXPECT_EQ(take(), (std::vector<Touch>{{Kind::end, 1, 2}})) << "before any step";
    EXPECT_TRUE(step_and_take(3).empty());
    EXPECT_FALSE(world.shape_enabled(wall.shape));
    // Enabling is not symmetrical with disabling: the end came at once, but the new begin is found
    // by a step.
    world.set_shape_enabled(wall.shape, true);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
}

TEST_F(ContactEventsTest, DestroyingATouchingBodyOrShapeEndsItsContacts) {
    add_wall({0, 0}, {2, 2}, 1);
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    BoxShapeDef extra;
    extra.size = {0.5f, 0.5f};
    // The centre is relative to the body, so this shape sits at x 1.2 - 0.5 = 0.7 and spans 0.45
    // to 0.95, inside the wall. It touches on its own account, which makes two begins for one
    // body.
    extra.centre = {-0.5f, 0};
    extra.user = 3;
    const ShapeId second = world.add_box(hand.body, extra);
    ASSERT_EQ(step_and_take().size(), 2u);

    // Ends only the contact of this shape; the hand's own box goes on touching, and its end comes
    // with the body below.
    world.destroy_shape(second);
    EXPECT_EQ(take(), (std::vector<Touch>{{Kind::end, 1, 3}}));
    // Read while the handle still names a living body. The end event must carry this value even
    // though the body is gone when the event is taken.
    const std::uint64_t hand_user = world.body_user(hand.body);
    world.destroy_body(hand.body);
    const std::vector<ContactEvent> events = world.take_contacts();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::end);
    EXPECT_TRUE(events[0].body_user_a == hand_user || events[0].body_user_b == hand_user);
    EXPECT_TRUE(step_and_take().empty());
}

TEST_F(ContactEventsTest, SwitchingKinematicAndDynamicMidContact) {
    add_wall({0, 0}, {2, 2}, 1);
    const BoxBody hand = add_box_body(BodyType::kinematic_body, {1.2f, 0}, {1, 1}, 2);
    ASSERT_TRUE(step_and_take().empty());

    world.set_body_type(hand.body, BodyType::dynamic_body);
    EXPECT_EQ(world.body_type(hand.body), BodyType::dynamic_body);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));

    // A kinematic body may not touch a static one, so the contact cannot survive the switch and
    // ends without waiting for a step.
    world.set_body_type(hand.body, BodyType::kinematic_body);
    EXPECT_EQ(take(), (std::vector<Touch>{{Kind::end, 1, 2}})) << "ends at the switch";
    EXPECT_TRUE(step_and_take(3).empty());
}

TEST_F(ContactEventsTest, RetypingRestartsContactsTheNewTypeStillAllows) {
    add_box_body(BodyType::dynamic_body, {0, 0}, {2, 2}, 1);
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {1.2f, 0}, {1, 1}, 2);
    ASSERT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    // Kinematic against dynamic is still an allowed pair, yet the switch ends the old contact and
    // the next step begins a new one. Listeners therefore see an end and a begin although the
    // boxes never parted.
    world.set_body_type(hand.body, BodyType::kinematic_body);
    EXPECT_EQ(take(), (std::vector<Touch>{{Kind::end, 1, 2}}));
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
}

TEST_F(ContactEventsTest, LayersDecideWhoTouches) {
    BodyDef wall_def;
    const BodyId wall_body = world.create_body(wall_def);
    BoxShapeDef wall;
    wall.size = {2, 2};
    wall.user = 1;
    wall.category_bits = 1u << 20;  // beyond Box2D's 16-bit filter
    const ShapeId wall_shape = world.add_box(wall_body, wall);

    BodyDef hand_def;
    hand_def.type = BodyType::dynamic_body;
    hand_def.position = {1.2f, 0};
    BoxShapeDef hand;
    hand.user = 2;
    // Every layer except the wall's. One side refusing is enough to keep the pair apart.
    hand.mask_bits = kAllLayers & ~(1u << 20);
    const ShapeId hand_shape = world.add_box(world.create_body(hand_def), hand);
    EXPECT_TRUE(step_and_take(2).empty());

    // Puts the hand on layer 0 and lets it accept every layer, so the overlap that was there all
    // along now begins a contact.
    world.set_shape_filter(hand_shape, 1, kAllLayers);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    // The wall now accepts only bit 3 while the hand's category is bit 0, so the wall refuses the
    // hand although the hand still accepts the wall. The end is looked for after a step.
    world.set_shape_filter(wall_shape, 1u << 20, 1u << 3);  // the wall no longer wants layer 0
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::end, 1, 2}}));
}

TEST_F(ContactEventsTest, SensorsReportContactsWithoutPushing) {
    BodyDef def;
    const BodyId goal_body = world.create_body(def);
    BoxShapeDef goal;
    goal.size = {2, 2};
    goal.sensor = true;
    goal.user = 1;
    world.add_box(goal_body, goal);
    // Lies deep inside the goal, where a solid box would be pushed out; the unchanged x below
    // shows that only the event was produced.
    const BoxBody hand = add_box_body(BodyType::dynamic_body, {0.2f, 0}, {1, 1}, 2);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    EXPECT_NEAR(world.transform(hand.body).position.x, 0.2f, 1e-6f) << "a sensor never pushes";
}

TEST_F(ContactEventsTest, MovingAWallAwayFromASleepingBodyEndsTheirContact) {
    const BoxBody wall = add_wall({0, 0}, {2, 2}, 1);
    BodyDef def;
    def.type = BodyType::dynamic_body;
    def.position = {1.45f, 0};
    def.allow_sleep = true;
    BoxShapeDef box;
    box.user = 2;
    world.add_box(world.create_body(def), box);
    ASSERT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    // Also shows that falling asleep does not itself end a contact.
    ASSERT_TRUE(step_and_take(120).empty());  // long enough for Box2D to put it to sleep
    // Only the wall moves. Box2D leaves sleeping bodies out of its step, so the end has to come
    // from this move and not from the box.
    world.set_transform(wall.body, {-10, 0}, 0);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::end, 1, 2}}));
}

TEST_F(ContactEventsTest, AWallAppearingAtASleepingBodyBeginsTheirContact) {
    BodyDef def;
    def.type = BodyType::dynamic_body;
    def.position = {1.45f, 0};
    def.allow_sleep = true;
    BoxShapeDef box;
    box.user = 2;
    world.add_box(world.create_body(def), box);
    // With nothing near it the box gives no events, and it must be asleep before the wall is added
    // for the case to mean anything.
    ASSERT_TRUE(step_and_take(120).empty());  // asleep by now
    const BoxBody wall = add_wall({0, 0}, {2, 2}, 1);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
    world.set_shape_enabled(wall.shape, false);
    ASSERT_EQ(take(), (std::vector<Touch>{{Kind::end, 1, 2}}));
    // Disabling the wall may have woken the box, so it gets time to fall asleep again before the
    // wall returns by being enabled, the second way a wall can appear.
    ASSERT_TRUE(step_and_take(120).empty());
    world.set_shape_enabled(wall.shape, true);
    EXPECT_EQ(step_and_take(), (std::vector<Touch>{{Kind::begin, 1, 2}}));
}

}  // namespace
}  // namespace engine::physics::testing
