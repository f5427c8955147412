// The swipe detector that turns the hand's picture, and the simpler pointer-facing rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "gameplay/dragging_hand.hpp"
#include "gameplay/hand_rotation.hpp"
#include "gameplay/rope.hpp"
#include "gameplay/rotation_math.hpp"
#include "gameplay_fixture.hpp"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

/// Records what OnSwipe raises while it lives.
class SwipeLog {
  public:
    // OnSwipe is static and shared by the whole run, and the handler captures `this`. Without the
    // unsubscribe in the destructor, a swipe in a later test would write into a dead vector.
    // `seen` is declared before `token_`, so it exists before the handler is subscribed.
    SwipeLog()
        : token_(DraggingHand::OnSwipe.subscribe([this](SwipeDirection d) { seen.push_back(d); })) {
    }
    ~SwipeLog() { DraggingHand::OnSwipe.unsubscribe(token_); }
    // A copy would share the token and end the original's subscription when destroyed.
    SwipeLog(const SwipeLog&) = delete;
    SwipeLog& operator=(const SwipeLog&) = delete;

    std::vector<SwipeDirection> seen;

  private:
    SwipeEvent::Token token_;
};

// A smaller level than RopeLevel, with no walls, sounds or level handler. The scene is activated
// first, so the objects join one that is already live.
class HandTurning : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.activate_scene(std::make_unique<engine::Scene>("Level01", 2));
        engine::Scene& s = *rt.scenes().active();
        engine::GameObject& cam = s.create_object("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<engine::Camera>().orthographicSize = 8;
        hand = &s.create_object("Hand");
        hand->create_child("Visual")
            .create_child("Holder")
            .create_child("Sprite")
            .add_component<engine::SpriteRenderer>();
        picture = &hand->create_child("Picture");
        // The rope is built on its own so that `player` is set before it joins the live scene;
        // add_component would attach it with the field still unset. attach() returns a reference
        // to what it was given, hence the cast back to Rope.
        auto hand_rope = std::make_unique<Rope>();
        hand_rope->player = hand;
        rope = static_cast<Rope*>(&hand->attach(std::move(hand_rope)));
        dragging = &picture->add_component<DraggingHand>();
    }

    engine::Vec2 screen_of(Vec2 world) const {
        const Vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // The rotation relative to the hand, which is what the swipes change.
    float picture_degrees() const { return picture->transform().local_rotation().z_degrees(); }

    engine::Runtime rt{1};
    FrameInput input{rt};
    engine::GameObject* hand = nullptr;
    engine::GameObject* picture = nullptr;
    Rope* rope = nullptr;
    DraggingHand* dragging = nullptr;
};

// An empty direction means that no swipe is expected, and `angle` is then not read.
struct SwipeCase {
    Vec2 movement;  // pixels, from the reference point
    std::optional<SwipeDirection> direction;
    float angle;  // degrees the picture turns toward
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << "movement (" << c.movement.x << ", " << c.movement.y << ")";
}

class SwipeClassification : public HandTurning, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeClassification, MovementsBeyondTheThresholdAreClassifiedByTheirLargerAxis) {
    const SwipeCase c = GetParam();
    SwipeLog log;
    // One frame lets the components start and gives the runtime a frame time, before DetectSwipe
    // is called by hand.
    rt.run_frame(kFrame);
    dragging->rotationSpeed = 1000;  // the turn completes in one frame
    // Despite their names, mouseUpPosition serves as the reference point and mouseDownPosition as
    // the current pointer; the swipe is the second minus the first.
    dragging->mouseUpPosition = {300, 400};
    dragging->mouseDownPosition = Vec2{300, 400} + c.movement;
    dragging->DetectSwipe();
    if (!c.direction) {
        EXPECT_TRUE(log.seen.empty());
        EXPECT_EQ(dragging->mouseUpPosition, (Vec2{300, 400})) << "the reference stays";
        EXPECT_EQ(picture->transform().local_rotation(), Quat::identity());
        return;
    }
    EXPECT_EQ(log.seen, std::vector<SwipeDirection>{*c.direction});
    EXPECT_EQ(dragging->mouseUpPosition, dragging->mouseDownPosition)
        << "the reference moves to the pointer";
    // The remainder compares angles around the circle: -180 against 180 differs by -360, which
    // becomes 0.
    EXPECT_NEAR(std::remainder(picture_degrees() - c.angle, 360.0f), 0.0f, 1e-3f);
}

// The threshold applies to each axis, not to the length: (20, 20) is about 28.3 pixels long and
// still no swipe. Past it the larger axis decides, so (25, 24.9) is Right and (10, -25) is Down,
// while an exact tie goes to the horizontal.
INSTANTIATE_TEST_SUITE_P(
    Edges, SwipeClassification,
    ::testing::Values(
        SwipeCase{{20, 20}, std::nullopt, 0},  // exactly the threshold on both axes
        SwipeCase{{-20, -20}, std::nullopt, 0},
        SwipeCase{{20.5f, 0}, SwipeDirection::Right, -90},  // just beyond it
        SwipeCase{{-20.5f, 0}, SwipeDirection::Left, 90}, SwipeCase{{0, 21}, SwipeDirection::Up, 0},
        SwipeCase{{0, -21}, SwipeDirection::Down, 180},
        SwipeCase{{30, 30}, SwipeDirection::Right, -90},  // a diagonal counts as horizontal
        SwipeCase{{-30, -30}, SwipeDirection::Left, 90},
        SwipeCase{{10, -25}, SwipeDirection::Down, 180},
        SwipeCase{{25, 24.9f}, SwipeDirection::Right, -90}, SwipeCase{{5, 20}, std::nullopt, 0}));

TEST_F(HandTurning, EachSwipeTurnsAFractionOfTheWayAtTheFrameRate) {
    rt.run_frame(kFrame);
    dragging->mouseUpPosition = {0, 0};
    dragging->mouseDownPosition = {50, 0};
    dragging->DetectSwipe();
    // rotationSpeed 20 at 60 frames per second: a third of the blend toward -90 degrees.
    const Quat expected = nlerp(Quat::identity(), Quat::from_z_degrees(-90), 20.0f / 60.0f);
    // Worked through: a third of the way from (z 0, w 1) to (z -0.7071, w 0.7071) is (z -0.2357, w
    // 0.9024), and twice the arctangent of their ratio is -29.28 degrees. The blend is not linear
    // in the angle, which would have given -30.
    EXPECT_NEAR(picture_degrees(), expected.z_degrees(), 1e-4f);
    EXPECT_NEAR(picture_degrees(), -29.28f, 0.05f);
    const float after_one = picture_degrees();
    // The first swipe moved the reference to (50, 0), so this is again 50 pixels to the right. The
    // turn starts from the present rotation, so it gets closer to -90 without reaching it.
    dragging->mouseDownPosition = {100, 0};
    dragging->DetectSwipe();
    EXPECT_LT(picture_degrees(), after_one) << "a second swipe turns further";
    EXPECT_GT(picture_degrees(), -90.0f);
}

TEST_F(HandTurning, AHeldDragRaisesSwipesButThePressFrameDoesNot) {
    SwipeLog log;
    rt.run_frame(kFrame);
    input.next([&](engine::Input& in) { in.pointer_down({300, 400}); });
    rt.run_frame(kFrame);
    EXPECT_TRUE(log.seen.empty()) << "the press frame has no movement";
    EXPECT_EQ(dragging->mouseUpPosition, (Vec2{300, 400}));
    // 15 pixels is below the threshold, so the reference stays at 300. The next move to 330 is
    // therefore measured as 30 pixels and counts; a reference that followed the pointer every
    // frame would see 15 twice and raise nothing.
    input.next([&](engine::Input& in) { in.pointer_move({315, 400}); });
    rt.run_frame(kFrame);
    EXPECT_TRUE(log.seen.empty());
    input.next([&](engine::Input& in) { in.pointer_move({330, 400}); });
    rt.run_frame(kFrame);
    EXPECT_EQ(log.seen, std::vector<SwipeDirection>{SwipeDirection::Right});
    EXPECT_EQ(dragging->mouseUpPosition, (Vec2{330, 400}));
    const float turned = picture_degrees();
    EXPECT_LT(turned, 0.0f);
    // The release frame: a swipe detected there is raised and turns the picture too.
    input.next([&](engine::Input& in) { in.pointer_up({330, 430}); });
    rt.run_frame(kFrame);
    EXPECT_EQ(log.seen, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Up}));
    // Up turns toward 0 degrees, so the negative angle rises again.
    EXPECT_GT(picture_degrees(), turned);
    EXPECT_EQ(dragging->mouseDownPosition, (Vec2{330, 430}));
    // 70 and 100 pixels from the last point would be a swipe if the button were held.
    input.next([&](engine::Input& in) { in.pointer_move({400, 500}); });
    rt.run_frame(kFrame);
    EXPECT_EQ(log.seen.size(), 2u) << "nothing while the button is up";
}

TEST_F(HandTurning, NothingTurnsOnceTheHandRunsBack) {
    SwipeLog log;
    rt.run_frame(kFrame);
    input.next([&](engine::Input& in) { in.pointer_down({300, 400}); });
    rt.run_frame(kFrame);
    // Set after the press, so the drag is already under way when the hand starts to run back. Both
    // movements that follow are 100 pixels, far beyond the threshold.
    rope->ResetHandPosition = true;
    input.next([&](engine::Input& in) { in.pointer_move({400, 400}); });
    rt.run_frame(kFrame);
    input.next([&](engine::Input& in) { in.pointer_up({400, 500}); });
    rt.run_frame(kFrame);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(picture->transform().local_rotation(), Quat::identity());
    // The pointer position is still that of the press: neither the move nor the release was
    // recorded.
    EXPECT_EQ(dragging->mouseDownPosition, (Vec2{300, 400}));
}

TEST(SwipeEventTest, StartsWithAHandlerAndUnsubscribesByToken) {
    SwipeEvent event;
    // The count includes a handler that the event has from the start, so a new event reports one
    // and returns to one at the end.
    EXPECT_EQ(event.handler_count(), 1u) << "raising with no listener is safe";
    event.raise(SwipeDirection::Up);
    std::vector<int> calls;
    const auto a =
        event.subscribe([&](SwipeDirection d) { calls.push_back(10 + static_cast<int>(d)); });
    const auto b =
        event.subscribe([&](SwipeDirection d) { calls.push_back(20 + static_cast<int>(d)); });
    event.raise(SwipeDirection::Left);
    event.unsubscribe(a);
    // Removing the same token twice must leave the other handler in place, as the next raise
    // shows.
    event.unsubscribe(a);
    event.raise(SwipeDirection::Down);
    event.unsubscribe(b);
    event.raise(SwipeDirection::Right);
    // The tens tell the handler and the units the direction. Left is 2 and reaches both in order
    // of subscription, giving 12 and 22; Down is 1 and reaches the second alone, giving 21; Right
    // comes after both are gone.
    EXPECT_EQ(calls, (std::vector<int>{12, 22, 21}));
    EXPECT_EQ(event.handler_count(), 1u);
}

// `pointer` is an absolute world point, and the angle is that of the line from (1, 1) to it: (1,
// 4) lies 3 units straight up, so 90 degrees.
struct FacingCase {
    Vec2 pointer;  // world point, from the object at (1, 1)
    float degrees;
};

void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << "pointer at (" << c.pointer.x << ", " << c.pointer.y << ")";
}

class HandFacing : public HandTurning, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(HandFacing, TheXAxisPointsAtThePointerWhileHeld) {
    const FacingCase c = GetParam();
    engine::GameObject& arrow = rt.scenes().active()->create_object("Arrow");
    arrow.transform().set_position({1, 1, 0});
    // 33 degrees matches none of the expected angles, so a correct result shows that the object
    // really turned.
    arrow.transform().set_rotation(Quat::from_z_degrees(33));
    arrow.add_component<HandRotation>();
    rt.run_frame(kFrame);
    EXPECT_NEAR(arrow.transform().rotation().z_degrees(), 33.0f, 1e-3f) << "nothing before a press";
    // The event runs inside the next run_frame, while `c` is still in scope, so capturing by
    // reference is sound. The world point is turned into pixels at that moment.
    input.next([&](engine::Input& in) { in.pointer_down(screen_of(c.pointer)); });
    rt.run_frame(kFrame);
    // The tolerance leaves room for rounding on the way from world to screen and back.
    EXPECT_NEAR(std::remainder(arrow.transform().rotation().z_degrees() - c.degrees, 360.0f), 0.0f,
                0.05f);
}

INSTANTIATE_TEST_SUITE_P(Directions, HandFacing,
                         ::testing::Values(FacingCase{{3, 1}, 0}, FacingCase{{1, 4}, 90},
                                           FacingCase{{-2, 1}, 180}, FacingCase{{1, -1}, -90},
                                           FacingCase{{2, 2}, 45},
                                           FacingCase{{1, 1}, 0}));  // on the object: angle 0

TEST(HandRotationStart, LetsTouchesDriveThePointer) {
    engine::Runtime rt{1};
    rt.activate_scene(std::make_unique<engine::Scene>("Level01", 2));
    // Switched off first, so that finding it on after one frame shows that HandRotation did it.
    // The scene has no camera, and no press is fed.
    rt.input().set_simulate_mouse_with_touches(false);
    rt.scenes().active()->create_object("Arrow").add_component<HandRotation>();
    rt.run_frame(kFrame);
    EXPECT_TRUE(rt.input().simulate_mouse_with_touches());
}

}  // namespace
}  // namespace game::test
