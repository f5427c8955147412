// The behaviours that move their object every frame: the two spinners and the easing of
// ResetTransform, all by the scaled frame time.
#include <gtest/gtest.h>

#include <engine/render/sprite_renderer.hpp>
#include "behaviours_fixture.hpp"

#include "gameplay/cover_camera_view.hpp"
#include "gameplay/reset_transform.hpp"
#include "gameplay/rotate_body.hpp"
#include "gameplay/ui_rotator.hpp"

namespace game::test {
namespace {

using MotionBehaviours = BehavioursFixture;

// Seconds handed to each run_frame call; the expected angles and positions in the spinner and
// easing tables are worked out from it, so changing it means recalculating them.
constexpr float kFrame = 0.1f;

// Compares component by component. A failure is reported at these lines, not at the caller's.
void expect_near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// ---- spinners -----------------------------------------------------------------------------

struct SpinCase {
    // Also the text printed for the case, through PrintTo below.
    std::string what;
    bool body;     // RotateBody (Speed, Z) or UIRotator (rotationSpeed)
    float speed;   // RotateBody: Speed; UIRotator: rotationSpeed
    float z_rate;  // RotateBody only
    float time_scale;
    float expected_degrees;  // after three frames of 0.1 s
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpinCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.what;
}

class Spinners : public BehavioursFixture, public ::testing::WithParamInterface<SpinCase> {};

// Three frames make 0.3 s. UIRotator at 100 degrees a second turns 30; RotateBody multiplies Z by
// Speed, so 45 * 2 * 0.3 gives 27, and half the time scale gives 13.5.
TEST_P(Spinners, TurnByRateTimesScaledFrameTime) {
    const SpinCase& c = GetParam();
    engine::GameObject& o = object("Spinner");
    if (c.body) {
        auto& r = o.add_component<RotateBody>();
        r.Speed = c.speed;
        r.Z = c.z_rate;
    } else {
        o.add_component<UIRotator>().rotationSpeed = c.speed;
    }
    // Set before the first frame, so that all three frames run at this scale.
    rt.time().set_time_scale(c.time_scale);
    for (int i = 0; i < 3; ++i) rt.run_frame(kFrame);
    // The angle is read back from a rotation, which does not count full turns; expected values
    // have to stay within half a turn.
    EXPECT_NEAR(o.transform().local_rotation().z_degrees(), c.expected_degrees, 1e-3f);
}

// No name generator is given, so the cases are numbered and their texts, which hold spaces, appear
// only as the printed parameter.
INSTANTIATE_TEST_SUITE_P(
    Rates, Spinners,
    ::testing::Values(SpinCase{"UIRotator at its default 100", false, 100, 0, 1, 30},
                      SpinCase{"UIRotator at half time scale", false, 100, 0, 0.5f, 15},
                      SpinCase{"UIRotator paused", false, 100, 0, 0, 0},
                      SpinCase{"UIRotator backwards", false, -50, 0, 1, -15},
                      SpinCase{"RotateBody Z times Speed", true, 2, 45, 1, 27},
                      SpinCase{"RotateBody at half time scale", true, 2, 45, 0.5f, 13.5f},
                      SpinCase{"RotateBody with Speed 0", true, 0, 45, 1, 0}));

// Both objects start a quarter turn away from the world axes, since from an unturned start one
// spin about an own axis and one about a world axis look alike. Ten frames of 0.1 s at 90 degrees
// a second add another quarter turn.
TEST_F(MotionBehaviours, SpinnersTurnAboutTheirObjectsOwnAxes) {
    // Turned about world axes the results would be (-1, 0, 0) and (0, 1, 0).
    engine::GameObject& body = object("Body");
    body.transform().set_local_rotation(engine::Quat::from_z_degrees(90));
    auto& r = body.add_component<RotateBody>();
    r.Speed = 1;
    r.X = 90;
    engine::GameObject& wheel = object("Wheel");
    wheel.transform().set_local_rotation(engine::Quat::from_euler({90, 0, 0}));
    wheel.add_component<UIRotator>().rotationSpeed = 90;
    for (int i = 0; i < 10; ++i) rt.run_frame(kFrame);
    // The body's own X turn takes y to z, and its starting turn about z leaves that where it is.
    expect_near(body.transform().local_rotation().rotate({0, 1, 0}), {0, 0, 1});
    // The wheel's own Z turn takes x to y, then its starting turn about x takes y to z.
    expect_near(wheel.transform().local_rotation().rotate({1, 0, 0}), {0, 0, 1});
}

// Each angle is rate * Speed * time: 0.5 * 0.1 = 0.05, times (20, 40, 60), gives (1, 2, 3)
// degrees.
TEST_F(MotionBehaviours, RotateBodyTurnsAboutAllThreeAxesAtOnce) {
    engine::GameObject& o = object("Coin");
    auto& r = o.add_component<RotateBody>();
    r.Speed = 0.5f;
    r.X = 20;
    r.Y = 40;
    r.Z = 60;
    // One frame only: several small turns about three axes do not add up to a single Euler turn by
    // the summed angles.
    rt.run_frame(kFrame);
    const engine::Quat expected = engine::Quat::from_euler({1, 2, 3});
    const engine::Quat q = o.transform().local_rotation();
    // A quaternion and its negative are the same rotation, but these four checks accept only the
    // sign that from_euler gives.
    EXPECT_NEAR(q.x, expected.x, 1e-6f);
    EXPECT_NEAR(q.y, expected.y, 1e-6f);
    EXPECT_NEAR(q.z, expected.z, 1e-6f);
    EXPECT_NEAR(q.w, expected.w, 1e-6f);
}

// ---- ResetTransform -----------------------------------------------------------------------

struct EaseCase {
    std::string what;
    bool lerping;
    float lerp_speed;
    float time_scale;
    engine::Vec3 expected;  // from (0, 0, 0) towards (2, 4, 6) after one frame of 0.1 s
};
// Has to share a namespace with EaseCase, as the printer for SpinCase does with its own type.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.what;
}

class Easing : public BehavioursFixture, public ::testing::WithParamInterface<EaseCase> {};

// The factor is lerpSpeed times the scaled frame time, held between 0 and 1. At speed 5 it is 0.5,
// half of (2, 4, 6); at half time scale it is 0.25, giving (0.5, 1, 1.5). Speed 20 gives 2, which
// unclamped would overshoot to (4, 8, 12), and speed -5 would move away from the point.
TEST_P(Easing, MovesByTheClampedFactorOfTheWayLeft) {
    const EaseCase& c = GetParam();
    engine::GameObject& hand = object("Hand");
    auto& reset = hand.add_component<ResetTransform>();
    reset.DoLerping = c.lerping;
    reset.lerpSpeed = c.lerp_speed;
    reset.X = 2;
    reset.Y = 4;
    reset.Z = 6;
    rt.time().set_time_scale(c.time_scale);
    rt.run_frame(kFrame);
    expect_near(hand.transform().local_position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, Easing,
    ::testing::Values(EaseCase{"off until the rope switches it on", false, 5, 1, {0, 0, 0}},
                      EaseCase{"half the way at the default 5 per second", true, 5, 1, {1, 2, 3}},
                      EaseCase{"a factor above 1 is held at 1", true, 20, 1, {2, 4, 6}},
                      EaseCase{"a negative factor is held at 0", true, -5, 1, {0, 0, 0}},
                      EaseCase{"half time scale", true, 5, 0.5f, {0.5f, 1, 1.5f}},
                      EaseCase{"paused", true, 5, 0, {0, 0, 0}}));

TEST_F(MotionBehaviours, EasingKeepsGoingAndOnlyEverApproachesItsPoint) {
    // The parent stands off the origin to tell local from world easing: the hand starts at world
    // (14, -4, 0), and easing its world position to the origin would draw its local x towards -10
    // instead of 0.
    engine::GameObject& parent = object("Level");
    parent.transform().set_local_position({10, 0, 0});
    engine::GameObject& hand = parent.create_child("Hand");
    hand.transform().set_local_position({4, -4, 0});
    auto& reset = hand.add_component<ResetTransform>();
    EXPECT_FLOAT_EQ(reset.lerpSpeed, 5.0f);
    reset.DoLerping = true;  // the goal point is the local origin
    // Larger than any distance here, so the first pass just sets the mark for the next.
    float last = 1e9f;
    for (int i = 0; i < 10; ++i) {
        frame();
        const float left = hand.transform().local_position().length();
        // Strictly closer each frame yet never there: this holds only while the factor lies
        // between 0 and 1, both excluded. A factor of 1 would land on the point and fail the
        // second check.
        EXPECT_LT(left, last);
        EXPECT_GT(left, 0.0f);
        last = left;
    }
    EXPECT_TRUE(reset.DoLerping) << "never switches itself off";
    // The parent is only moved, not turned or scaled, so world x is its 10 plus the local x.
    EXPECT_NEAR(hand.transform().position().x, 10 + hand.transform().local_position().x, 1e-5f)
        << "eases the local position, under its parent";
}

// ---- a backdrop that follows the camera ---------------------------------------------------------

struct CoverCase {
    // Becomes the test's name once its spaces are replaced, so it may hold only letters, digits
    // and spaces and must differ from the other cases.
    std::string what;
    float orthographic_size;
    engine::Vec2 sprite_pixels;
    float expected_scale;
};
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.what;
}

class CoverView : public BehavioursFixture, public ::testing::WithParamInterface<CoverCase> {};

// The 9:16 view of the fixture: 2 * size high, 2 * size * 9 / 16 wide.
TEST_P(CoverView, FillsTheWholeViewKeepingItsProportions) {
    const CoverCase& c = GetParam();
    camera->orthographicSize = c.orthographic_size;
    // Off the origin in x and y, and at another depth than the backdrop, so that the position
    // check can tell centring on the camera from staying put or from copying its z.
    camera->transform().set_position({1.5f, -2.0f, -10.0f});
    engine::GameObject& backdrop = object("Background");
    backdrop.transform().set_position({0, 0, 3});
    auto& renderer = backdrop.add_component<engine::SpriteRenderer>();
    renderer.set_sprite(std::make_shared<engine::Sprite>("test:backdrop", c.sprite_pixels));
    backdrop.add_component<CoverCameraView>();
    frame();
    // Both axes are held to the same number, which is what keeps the picture's proportions.
    const engine::Vec3 scale = backdrop.transform().local_scale();
    EXPECT_NEAR(scale.x, c.expected_scale, 1e-4f);
    EXPECT_NEAR(scale.y, c.expected_scale, 1e-4f);
    // Centred on the camera, at its own depth.
    expect_near(backdrop.transform().position(), {1.5f, -2.0f, 3.0f});
}

// The scale is the larger of view width / picture width and view height / picture height, at 100
// pixels to a unit. Size 8 gives a view 9 wide and 16 high: the 1 x 4 picture needs max(9, 4) = 9,
// the 4 x 1 picture max(2.25, 16) = 16.
INSTANTIATE_TEST_SUITE_P(
    Backdrops, CoverView,
    ::testing::Values(
        // A picture the size of the level view needs no scaling.
        CoverCase{"exact fit", 8.888889f, {1000, 1777.7778f}, 1.0f},
        // The result sequence zooms out by 4: the picture grows with the view.
        CoverCase{"zoomed out", 12.888889f, {1000, 1777.7778f}, 12.888889f / 8.888889f},
        // Too narrow a picture is scaled to the view's width; its height then overflows.
        CoverCase{"narrow picture", 8.0f, {100, 400}, 9.0f},
        // Too flat a picture is scaled to the height; its width overflows.
        CoverCase{"flat picture", 8.0f, {400, 100}, 16.0f}),
    [](const auto& info) {
        // Test names may not contain spaces, so they become underscores: "exact fit" runs as
        // exact_fit.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// Without a sprite there is no picture size to work a scale from, so the frame has to pass with
// the scale still at 1.
TEST_F(MotionBehaviours, ABackdropWithoutASpriteIsLeftAlone) {
    engine::GameObject& backdrop = object("Background");
    backdrop.add_component<engine::SpriteRenderer>();  // no picture loaded
    backdrop.add_component<CoverCameraView>();
    frame();
    expect_near(backdrop.transform().local_scale(), {1, 1, 1});
}

}  // namespace
}  // namespace game::test
