// The rope's path: its list and drawn line, wrapping with its rounding rule, the hold after a
// wrap, unwrapping newest first, and the run back along the bends.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "engine/physics/physics.hpp"
#include "gameplay/rounding.hpp"
#include "gameplay_fixture.hpp"
#include "platform/vibration.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec3 kAnchor{0, 0, 0};
// Frames of a quarter second keep the game clock exact.
constexpr float kQuarter = 0.25f;

void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RopeRounding, HundredthsGoToTheEvenDigitOnTies) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {0.125, 2, 0.12},
        {0.135, 2, 0.14},
        {double{0.126f}, 2, 0.13},
        {double{0.115f}, 2, 0.12},
        {-0.125, 2, -0.12},
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {0.0, 2, 0.0},
        {1e17, 2, 1e17},
        {0.123456, 4, 0.1235},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(round_half_even(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
}

using RopePath = RopeLevel;

TEST_F(RopePath, StartsAsAnchorAndHandAndDrawsToTheLiveHand) {
    start();
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, {4, -2, 0}}))
        << "the path is made before the first frame";
    frame();
    move_hand({3, -3, 0});
    frame();
    // No obstacle: the list keeps its stale tail, the drawing ends at the live hand.
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, {4, -2, 0}}));
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), kAnchor);
    EXPECT_EQ(line->GetPosition(1), (Vec3{3, -3, 0}));
}

TEST_F(RopePath, AWallBetweenHandAndAnchorAddsABendAtTheHitAndStartsTheHold) {
    add_box("Wall", {2, 0}, {1, 1});
    start();
    frame(kQuarter);
    move_hand({4, 0.2f, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 3u);
    EXPECT_EQ(path()[0], kAnchor);
    expect_near(path()[1], {2.5f, 0.125f, 0});  // on the wall's face, as the cast reports it
    EXPECT_EQ(path()[2], (Vec3{4, 0.2f, 0})) << "the new tail is the hand";
    EXPECT_TRUE(rope->roko);
    EXPECT_EQ(line->positionCount(), 2) << "the frame's drawing came before the wrap";
    move_hand({4, 0.3f, 0});
    frame(kQuarter);
    EXPECT_EQ(path().size(), 3u) << "the line to the bend on the surface is not obstructed";
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), path()[1]);
    EXPECT_EQ(line->GetPosition(2), (Vec3{4, 0.3f, 0}));
}

// The last fixed point is placed `distance` before the hit point, straight between the hand and
// the wall, so the measured distance is exact.
struct WrapDistanceCase {
    float distance;
    float min_distance;
    bool bends;
};

void PrintTo(const WrapDistanceCase& c, std::ostream* os) {
    *os << "distance " << c.distance << " against " << c.min_distance;
}

class RopeWrapDistance : public RopeLevel,
                         public ::testing::WithParamInterface<WrapDistanceCase> {};

TEST_P(RopeWrapDistance, ABendNeedsMoreThanTheMinimumAfterRoundingToHundredths) {
    const WrapDistanceCase c = GetParam();
    add_box("Wall", {1, 0.3f}, {0.5f, 1});
    rope->minCollisionDistance = c.min_distance;
    start();
    frame();
    const Vec3 hand_point{3, 0.3f, 0};
    move_hand(hand_point);
    const auto hit = engine::Physics::Linecast(hand_point, {-5, 0.3f, 0}, rope->collMask);
    ASSERT_TRUE(hit);
    const Vec3 last_fixed{hit->point.x - c.distance, 0.3f, 0};
    const auto hit_toward_fixed = engine::Physics::Linecast(hand_point, last_fixed, rope->collMask);
    ASSERT_TRUE(hit_toward_fixed);
    ASSERT_EQ(hit_toward_fixed->point, hit->point) << "the measured distance must be exact";
    rope->set_ropePositions({last_fixed, hand_point});
    frame();
    if (c.bends) {
        ASSERT_EQ(path().size(), 3u);
        EXPECT_EQ(path()[1], hit->point);
        EXPECT_TRUE(rope->roko);
    } else {
        EXPECT_EQ(path(), (std::vector<Vec3>{last_fixed, hand_point}));
        EXPECT_FALSE(rope->roko);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, RopeWrapDistance,
    ::testing::Values(WrapDistanceCase{0.125f, 0.12f, false},  // 0.12: a tie goes to even
                      WrapDistanceCase{0.126f, 0.12f, true},   // 0.13
                      WrapDistanceCase{0.12f, 0.12f, false},   // equal is not enough
                      WrapDistanceCase{0.115f, 0.12f, false},  // 0.12
                      WrapDistanceCase{0.135f, 0.12f, true},   // 0.14
                      WrapDistanceCase{0.5f, 0.12f, true}, WrapDistanceCase{0.3f, 0.5f, false}));

// A wall face at an exact distance from the last fixed point: the bend follows the rounding
// rule for that distance, so the cast must report the hit on the face itself, not on the skin
// it uses inside (which lies a hair nearer the hand, that is farther from the fixed point).
struct FaceDistanceCase {
    float face;  // x of the face the cast meets; the last fixed point is at x = 0
    bool bends;
};

void PrintTo(const FaceDistanceCase& c, std::ostream* os) {
    *os << "face at " << c.face;
}

class RopeWrapAtAFace : public RopeLevel, public ::testing::WithParamInterface<FaceDistanceCase> {};

TEST_P(RopeWrapAtAFace, FollowsTheRoundingOfTheFacesDistance) {
    const FaceDistanceCase c = GetParam();
    // The wall spans x from face / 2 to face (both ends exact in binary for 0.125).
    add_box("Wall", {0.75f * c.face, 0}, {0.5f * c.face, 1});
    rope->minCollisionDistance = 0.12f;
    start();
    frame();
    const Vec3 last_fixed{0, 0, 0};
    const Vec3 hand_point{3, 0, 0};
    move_hand(hand_point);
    rope->set_ropePositions({last_fixed, hand_point});
    frame();
    if (c.bends) {
        ASSERT_EQ(path().size(), 3u);
        EXPECT_NEAR(path()[1].x, c.face, 1e-6f) << "the bend is on the face";
    } else {
        EXPECT_EQ(path(), (std::vector<Vec3>{last_fixed, hand_point}));
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, RopeWrapAtAFace,
                         ::testing::Values(FaceDistanceCase{0.1249f, false},  // 0.12
                                           FaceDistanceCase{0.125f, false},   // 0.12: a tie
                                           FaceDistanceCase{0.1251f, true},   // 0.13
                                           FaceDistanceCase{0.126f, true}));  // 0.13

TEST_F(RopePath, AHazardHitLosesEvenWhenItAddsNoBend) {
    add_box("Spikes", {1, 0.3f}, {0.5f, 1}, "Finish");
    MainMenu::Vibration = true;
    MainMenu::Sound = true;
    start();
    frame();
    const Vec3 hand_point{3, 0.3f, 0};
    move_hand(hand_point);
    const auto hit = engine::Physics::Linecast(hand_point, {-5, 0.3f, 0}, rope->collMask);
    ASSERT_TRUE(hit);
    const Vec3 last_fixed{hit->point.x - 0.1f, 0.3f, 0};
    rope->set_ropePositions({last_fixed, hand_point});
    const int vibrations = platform::Vibration::count();
    frame();
    EXPECT_EQ(path().size(), 2u);
    EXPECT_EQ(rope->PlayerState, Player::Failed);
    EXPECT_EQ(handler->outcome(), LevelOutcome::Lost);
    EXPECT_EQ(platform::Vibration::count(), vibrations + 1);
    // The rope, not the hand, touched it.
    EXPECT_FALSE(rope->LevelFail);
    EXPECT_FALSE(wrong_touch->isPlaying());
}

TEST_F(RopePath, AHazardHitThatBendsAlsoLoses) {
    add_box("Spikes", {2, 0}, {1, 1}, "Finish");
    start();
    frame();
    move_hand({4, 0.2f, 0});
    const int vibrations = platform::Vibration::count();
    frame();
    EXPECT_EQ(path().size(), 3u);
    EXPECT_EQ(handler->outcome(), LevelOutcome::Lost);
    EXPECT_EQ(platform::Vibration::count(), vibrations) << "vibration is off";
}

// The hold lasts one second of game time, counted in frames of 1/60 s so that a hold a tenth
// shorter or longer shows; at half speed it takes twice the frames.
struct HoldCase {
    float time_scale;
    int frames_held;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << "time scale " << c.time_scale;
}

class RopeHold : public RopeLevel, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(RopeHold, LastsOneSecondOfGameTime) {
    const HoldCase c = GetParam();
    add_box("Wall", {2, 0}, {1, 1});
    start();
    rt.time().set_time_scale(c.time_scale);
    frame();
    move_hand({4, 0.2f, 0});
    frame();
    ASSERT_EQ(path().size(), 3u);
    ASSERT_TRUE(rope->roko) << "the wrap's frame starts the hold";
    int held = 0;
    while (rope->roko && held < 1000) {
        frame();
        ++held;
    }
    EXPECT_EQ(held, c.frames_held);
}

INSTANTIATE_TEST_SUITE_P(FineFrames, RopeHold,
                         ::testing::Values(HoldCase{1.0f, 60}, HoldCase{0.5f, 120}));

// Two wraps half a second apart: the first hold's end lets bends go while the second's runs.
TEST_F(RopePath, TheEndOfAnyHoldReleasesTheRope) {
    add_box("Wall", {2, 0}, {1, 1});
    add_box("Post", {3.2f, 1.5f}, {0.4f, 0.4f});
    start();
    frame(kQuarter);
    move_hand({4, 0.2f, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 3u);
    const double first_wrap = rt.time().time();
    frame(kQuarter);
    move_hand({4, 3, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 4u) << "the line to the first bend crosses the post";
    const double second_wrap = rt.time().time();
    ASSERT_DOUBLE_EQ(second_wrap - first_wrap, 0.5);

    // From here the line of sight to the first bend is free: only the hold keeps the new bend.
    move_hand({4, 1.75f, 0});
    while (rope->roko && rt.time().time() < first_wrap + 2) {
        frame(kQuarter);
        EXPECT_EQ(path().size(), 4u) << "released during a hold at t = " << rt.time().time();
    }
    EXPECT_FALSE(rope->roko);
    EXPECT_GE(rt.time().time(), first_wrap + 1.0);
    EXPECT_LT(rt.time().time(), second_wrap + 1.0) << "the first hold's end clears it";
    frame(kQuarter);
    ASSERT_EQ(path().size(), 3u);
    expect_near(path()[1], {2.5f, 0.125f, 0});
    EXPECT_EQ(path()[2], (Vec3{4, 3, 0})) << "the bend goes, the stale tail stays";
}

// A rope wrapped twice around one box: both bends lie on its surface, and casts toward them
// must not count the surface itself as an obstruction.
TEST_F(RopePath, ARopeWrappedTwiceAroundABoxComesLooseNewestFirst) {
    add_box("Block", {0, 2}, {2, 1});
    move_hand({2, 1, 0});
    start();
    frame(kQuarter);
    move_hand({1.5f, 3, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 3u);
    expect_near(path()[1], {1, 2, 0});  // the right face
    move_hand({0, 3.5f, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 4u);
    expect_near(path()[2], {2.0f / 3.0f, 2.5f, 0});  // the top face
    const Vec3 first_bend = path()[1];
    frames(5, kQuarter);  // the holds end; the box hides the first bend from the hand
    ASSERT_FALSE(rope->roko);
    EXPECT_EQ(path().size(), 4u);

    move_hand({1.5f, 3, 0});
    frame(kQuarter);
    ASSERT_EQ(path().size(), 3u) << "the newest bend goes first";
    EXPECT_EQ(path()[1], first_bend);
    frames(2, kQuarter);
    EXPECT_EQ(path().size(), 3u) << "the box still hides the anchor";

    move_hand({2, 1, 0});
    frame(kQuarter);
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, {0, 3.5f, 0}}));
}

struct RetractionCase {
    float speed;
    bool lands_in_first_step;
};

void PrintTo(const RetractionCase& c, std::ostream* os) {
    *os << "speed " << c.speed;
}

class RopeRetraction : public RopeLevel, public ::testing::WithParamInterface<RetractionCase> {};

// The hand is 0.5 from the newest bend; a frame is a quarter second.
TEST_P(RopeRetraction, TheHandLandsOnTheBendInTheStepThatReachesIt) {
    const RetractionCase c = GetParam();
    rope->speed = c.speed;
    start();
    frame(kQuarter);
    const Vec3 bend{1, 0, 0};
    rope->set_ropePositions({kAnchor, bend, {5, 5, 0}});
    move_hand({1.5f, 0, 0});
    rope->ResetHandPosition = true;
    frame(kQuarter);
    if (c.lands_in_first_step) {
        EXPECT_EQ(hand_at(), bend);
        EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, bend}))
            << "the tail is dropped in the landing step";
    } else {
        expect_near(hand_at(), {1.5f - c.speed * kQuarter, 0, 0}, 1e-6f);
        EXPECT_EQ(path().size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, RopeRetraction,
                         ::testing::Values(RetractionCase{1.0f, false},   // 0.25 of 0.5
                                           RetractionCase{2.0f, true},    // exactly the distance
                                           RetractionCase{4.0f, true}));  // more than the distance

TEST_F(RopePath, TheRunBackEndsOnTheAnchorAndWinsThere) {
    rope->speed = 2;
    start();
    frame(kQuarter);
    rope->set_ropePositions({kAnchor, {1, 0, 0}, {5, 5, 0}});
    move_hand({1.5f, 0, 0});
    rope->ResetHandPosition = true;
    frame(kQuarter);
    ASSERT_EQ(path(), (std::vector<Vec3>{kAnchor, {1, 0, 0}}));
    frame(kQuarter);
    expect_near(hand_at(), {0.5f, 0, 0}, 1e-6f);
    EXPECT_EQ(handler->outcome(), LevelOutcome::None);
    rope->LevelComplete = true;
    frame(kQuarter);
    EXPECT_EQ(hand_at(), kAnchor);
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor}));
    EXPECT_EQ(handler->outcome(), LevelOutcome::Won);
    frames(3, kQuarter);
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor})) << "the anchor alone stays";
    EXPECT_EQ(hand_at(), kAnchor);
}

TEST_F(RopePath, ArrivalRemovesOnePointPerMatchOfXAndYWhateverTheirZ) {
    start();
    frame(kQuarter);
    const Vec3 target{1, 0, 0};
    rope->set_ropePositions({kAnchor, {1, 0, 5}, target, {5, 5, 0}});
    move_hand(target);
    rope->ResetHandPosition = true;
    frame(kQuarter);
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, {1, 0, 5}}));
}

TEST_F(RopePath, WhileRunningBackNothingIsAddedNorReleasedAndHazardsAreIgnored) {
    // The spikes lie across the rope's last segment; the anchor is in plain sight of the hand.
    add_box("Spikes", {3.5f, 1.6f}, {0.4f, 0.4f}, "Finish");
    rope->speed = 0.1f;
    start();
    frame(kQuarter);
    const Vec3 bend{3, 3, 0};
    rope->set_ropePositions({kAnchor, bend, {4, 0.2f, 0}});
    move_hand({4, 0.2f, 0});
    rope->ResetHandPosition = true;
    frames(2, kQuarter);
    rope->AddPosToRope({9, 9, 9});
    frames(2, kQuarter);
    EXPECT_EQ(path(), (std::vector<Vec3>{kAnchor, bend, {4, 0.2f, 0}}));
    EXPECT_LT(hand_at().x, 4.0f) << "the hand runs back toward the bend";
    EXPECT_EQ(handler->outcome(), LevelOutcome::None);
    EXPECT_NE(rope->PlayerState, Player::Failed);
}

}  // namespace
}  // namespace game::test
