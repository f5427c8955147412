// TouchDrag: a press on the object drags its dynamic body toward the pointer (keeping the
// offset of the press) by velocity, so walls stop it; release, disabling and kinematic bodies.
#include "physics_scene_test.hpp"

#include "engine/physics/touch_drag.hpp"

namespace engine::physics_test {
namespace {

// Presses, moves and releases a pointer over a unit box that has a dynamic body and a TouchDrag,
// then reads the body's velocity and position some frames later. Pointer events are given as world
// points and reach the input at the start of the next frame, so a test queues its events first and
// then runs frames. SetUp makes the main camera because the queuing helpers need it to turn world
// points into screen points. No gravity acts, so only the drag and any wall move or stop the body.
class TouchDragTest : public PhysicsSceneTest {
  protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        main_camera();
        hand = &dynamic_box("Hand", {0, 0});
        drag = &hand->game_object().add_component<TouchDrag>();
    }
    Vec2 hand_position() const { return hand->transform().position().xy(); }

    Rigidbody* hand = nullptr;
    TouchDrag* drag = nullptr;
};

TEST_F(TouchDragTest, TheBodyFollowsThePointerKeepingTheGrabOffset) {
    pointer_down({0.2f, 0.1f});
    frames(1);
    ASSERT_TRUE(drag->is_dragging());
    EXPECT_EQ(hand_position(), Vec2(0, 0)) << "the press alone moves nothing";

    // The press was (0.2, 0.1) from the box's centre, so the centre should settle at (2.2 - 0.2,
    // -0.9 - 0.1) = (2, -1).
    pointer_move({2.2f, -0.9f});
    frames(30);
    EXPECT_NEAR(hand_position().x, 2, 1e-3f);
    EXPECT_NEAR(hand_position().y, -1, 1e-3f);

    pointer_up({2.2f, -0.9f});
    frames(1);
    EXPECT_FALSE(drag->is_dragging());
    EXPECT_EQ(hand->velocity(), Vec2(0, 0));
    const Vec2 rest = hand_position();
    frames(5);
    EXPECT_EQ(hand_position(), rest);
}

TEST_F(TouchDragTest, AFingerThatMovedOnInThePressFrameIsFollowedFromWhereItWentDown) {
    pointer_down({0.2f, 0.1f});
    pointer_move({1.2f, 0.1f});  // in the same frame: the grab offset is still (0.2, 0.1)
    frames(30);
    ASSERT_TRUE(drag->is_dragging());
    EXPECT_NEAR(hand_position().x, 1, 1e-3f);
    EXPECT_NEAR(hand_position().y, 0, 1e-3f);
}

TEST_F(TouchDragTest, SpeedIsGapTimesFollowRateUpToMaxSpeed) {
    drag->followRate = 10;
    drag->maxSpeed = 6;
    pointer_down({0, 0});
    frames(1);
    // The gap of 4 times rate 10 asks for 40 units/s; the cap leaves 6, which moves the box 6 / 60
    // = 0.1 in one frame.
    pointer_move({4, 0});
    frames(1);
    EXPECT_NEAR(hand->velocity().x, 6, 1e-3f) << "capped";
    EXPECT_NEAR(hand_position().x, 0.1f, 1e-4f);

    pointer_move({0.2f, 0});  // a gap of 0.1
    frames(1);
    EXPECT_NEAR(hand->velocity().x, 1, 1e-3f) << "0.1 * 10";
}

TEST_F(TouchDragTest, ASmallGapIsClosedInOneStep) {
    // Uncapped by the step, 0.05 * 200 = 10 units/s would carry the box 0.167 in a frame, well
    // past the point 0.05 away.
    drag->followRate = 200;  // faster than one step can take
    pointer_down({0, 0});
    frames(1);
    pointer_move({0.05f, 0});
    frames(1);
    EXPECT_NEAR(hand_position().x, 0.05f, 1e-5f) << "lands on the point, no overshoot";
    frames(1);
    EXPECT_NEAR(hand_position().x, 0.05f, 1e-5f);
}

TEST_F(TouchDragTest, AWallStopsTheDraggedBody) {
    // The wall's near face is at x 1.5 and the box is 0.5 from centre to edge, so it stops at x 1
    // while the pointer stays at 5.
    box("Wall", {2, 0}, {1, 4});
    pointer_down({0, 0});
    frames(1);
    pointer_move({5, 0});
    frames(30);
    EXPECT_NEAR(hand_position().x, 1, 0.03f);
    EXPECT_TRUE(drag->is_dragging());
}

TEST_F(TouchDragTest, DisablingOrDestroyingTheDragStopsIt) {
    pointer_down({0, 0});
    frames(1);
    pointer_move({5, 0});
    frames(2);
    ASSERT_GT(hand->velocity().x, 0);
    drag->set_enabled(false);
    EXPECT_FALSE(drag->is_dragging());
    EXPECT_EQ(hand->velocity(), Vec2(0, 0));
    const Vec2 stopped = hand_position();
    frames(3);
    EXPECT_EQ(hand_position(), stopped);

    drag->set_enabled(true);
    // The first press is still held, so it is released before a new one goes down where the box
    // now rests.
    pointer_up({5, 0});
    pointer_down(stopped);
    frames(1);
    pointer_move({5, 0});
    frames(2);
    ASSERT_TRUE(drag->is_dragging());
    destroy(*drag);
    // The destroyed component goes away in the course of this frame, so the velocity is checked
    // only after it.
    frames(1);
    EXPECT_EQ(hand->velocity(), Vec2(0, 0));
    const Vec2 after = hand_position();
    frames(3);
    EXPECT_EQ(hand_position(), after);
}

TEST_F(TouchDragTest, AKinematicBodyIsNotDragged) {
    hand->SetKinematic(true);
    pointer_down({0, 0});
    frames(1);
    pointer_move({3, 0});
    frames(10);
    EXPECT_EQ(hand_position(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine::physics_test
