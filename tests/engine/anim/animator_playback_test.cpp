// Animator playback: keyframes eased per property, looping and holding, Play, the default
// state, and the clock (scaled game time, frozen while disabled or hidden).
#include <gtest/gtest.h>

#include "animator_test_support.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"

namespace engine::test {
namespace {

using AnimatorPlayback = AnimatorFixture;

// One pose check: the single state is entered on the first frame, so its time is frames * 0.25 s,
// and expected is the local position after that.
struct PositionCase {
    std::string what;
    std::string state;
    int frames;  // of 0.25 s after the state was entered
    Vec3 expected;
};

class AnimatorPositions : public AnimatorFixture,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(AnimatorPositions, ArePoseAtTheStateTime) {
    const PositionCase& c = GetParam();
    // z starts at 3 so that the cases can tell a key with two numbers, which must leave z at 3,
    // from one with three, which must overwrite it.
    object->transform().set_local_position({0, 0, 3});
    animate("[" + c.state + "]");
    frames(c.frames);
    const Vec3 p = position();
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, c.expected.z);
}

// The length of 2 s lies past the last key at 1 s, which leaves a stretch where the last key is
// held. One frame gives 0.25 s, a quarter of the way, so (1, 2); frame 4 lands on the key; frames
// 6 and 20 still show (4, 8).
const char* kMove = R"({"name": "move", "length": 2,
    "keys": [{"time": 0, "position": [0, 0]}, {"time": 1, "position": [4, 8]}]})";
// No length is given, so the state lasts until its last key at 2 s. Nine frames make 2.25 s, which
// wraps to 0.25 s; that is an eighth of the span, so x = 8 / 8 = 1.
const char* kLoop = R"({"name": "loop", "loop": true,
    "keys": [{"time": 0, "position": [0, 0]}, {"time": 2, "position": [8, 0]}]})";
// The first key comes at 1 s. Two frames reach only 0.5 s, where the first key's position already
// applies instead of the object's own.
const char* kLate = R"({"name": "late", "length": 3,
    "keys": [{"time": 1, "position": [4, 8]}, {"time": 2, "position": [0, 0]}]})";
// Three numbers bring z under the animator's control: at 0.5 s it is halfway from 0 to 2, so 1,
// and the starting z of 3 is gone.
const char* kDepth = R"({"name": "depth",
    "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 2]}]})";
// The spans differ in length, so the fraction must be taken within the current one. Five frames
// are 1.25 s, halfway through the span from 1 to 1.5 s: y = 3 while x stays at 4.
const char* kThreeKeys = R"({"name": "zigzag",
    "keys": [{"time": 0, "position": [0, 0]}, {"time": 1, "position": [4, 0]}, {"time": 1.5, "position": [4, 6]}]})";

INSTANTIATE_TEST_SUITE_P(
    Keyframes, AnimatorPositions,
    ::testing::Values(PositionCase{"between keys", kMove, 1, {1, 2, 3}},
                      PositionCase{"on a key", kMove, 4, {4, 8, 3}},
                      PositionCase{"after the last key, held", kMove, 6, {4, 8, 3}},
                      PositionCase{"after the state's end, held", kMove, 20, {4, 8, 3}},
                      PositionCase{"looping, wrapped past its end", kLoop, 9, {1, 0, 3}},
                      PositionCase{"before the first key, held", kLate, 2, {4, 8, 3}},
                      PositionCase{"three numbers ease z too", kDepth, 2, {0, 0, 1}},
                      PositionCase{"second span of three keys", kThreeKeys, 5, {4, 3, 3}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces, commas and apostrophes of the description become underscores. Two descriptions
        // must still differ after that, as names may not repeat in a suite.
        std::string n = info.param.what;
        // The cast to unsigned char is needed because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AnimatorPlayback, RotationAndScaleAreEasedLikePositions) {
    object->transform().set_local_position({5, 6, 0});
    animate(R"([{"name": "grow", "keys": [{"time": 0, "rotation": 0, "scale": [1, 1]},
                                          {"time": 1, "rotation": 180, "scale": [3, 5]}]}])");
    // Two frames reach 0.5 s, the middle of the span: 90 degrees, and a scale of (2, 3). The keys
    // give two scale numbers, so z stays 1.
    frames(2);
    EXPECT_NEAR(object->transform().local_rotation().z_degrees(), 90.0f, 1e-3f);
    EXPECT_EQ(object->transform().local_scale(), (Vec3{2, 3, 1}));
    EXPECT_EQ(position(), (Vec3{5, 6, 0})) << "a property no key sets is left alone";
}

TEST_F(AnimatorPlayback, ColourAndAlphaPaintEverySpriteRendererAndImageOfTheObject) {
    auto& sprite = object->add_component<SpriteRenderer>();
    auto& image = object->add_component<Image>();
    animate(R"([{"name": "fade", "keys": [{"time": 0, "color": "#ff0000", "alpha": 1},
                                          {"time": 1, "color": "#0000ff", "alpha": 0}]}])");
    // At 0.5 s red has fallen from 1 to 0.5, blue has risen from 0 to 0.5 and alpha has fallen
    // from 1 to 0.5. Both components must show the same result.
    frames(2);
    for (const Color& c : {sprite.color, image.color}) {
        EXPECT_FLOAT_EQ(c.r, 0.5f);
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.b, 0.5f);
        EXPECT_FLOAT_EQ(c.a, 0.5f) << "alpha wins over the colour's own alpha";
    }
}

TEST_F(AnimatorPlayback, AlphaAloneKeepsTheColour) {
    auto& sprite = object->add_component<SpriteRenderer>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
    animate(R"([{"name": "fade", "keys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}])");
    // A quarter of the fade leaves alpha at 0.75; red, green and blue must come through exactly as
    // set.
    frames(1);
    EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 0.75f}));
}

TEST_F(AnimatorPlayback, ANonLoopingStateFinishesAndALoopingOneNever) {
    Animator& a = animate(std::string("[") + kMove + ", " + kLoop + "]");
    // Seven frames are 1.75 s of the 2 s length. The eighth lands exactly on 2 s, which already
    // counts as finished, although the last key was passed at 1 s.
    frames(7);
    EXPECT_FALSE(a.state_finished());
    frames(1);
    EXPECT_TRUE(a.state_finished());
    EXPECT_FLOAT_EQ(a.state_time(), 2.0f);
    a.Play("loop");
    // Forty frames are 10 s, five full rounds of the 2 s loop; the state time wraps each round and
    // so stays below the length.
    frames(40);
    EXPECT_FALSE(a.state_finished());
    EXPECT_LT(a.state_time(), 2.0f);
}

TEST_F(AnimatorPlayback, PlayEntersAStateFromItsStartEvenTheCurrentOne) {
    Animator& a = animate(std::string("[") + kLoop + ", " + kMove + "]");
    frames(3);
    EXPECT_EQ(a.current_state(), "loop");
    a.Play("move");
    // Play enters the state at time 0 and the next frame counts in full, so one frame later the
    // pose is that of 0.25 s.
    frames(1);
    EXPECT_EQ(a.current_state(), "move");
    EXPECT_EQ(position(), (Vec3{1, 2, 0}));
    frames(2);
    // By now "move" stands at 0.75 s. Had Play ignored the state already playing, the next frame
    // would give 1 s and (4, 8) instead of 0.25 s and (1, 2).
    a.Play("move");
    frames(1);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    EXPECT_EQ(position(), (Vec3{1, 2, 0}));
}

TEST_F(AnimatorPlayback, PlayingAnUnknownStateIsLoggedAndChangesNothing) {
    Animator& a = animate(std::string("[") + kMove + "]");
    frames(2);
    log::begin_capture();
    a.Play("mvoe");
    const std::string logged = log::end_capture();
    EXPECT_EQ(logged, "error: Animator on 'Panel': no state \"mvoe\" to play\n");
    // 0.75 s is the two frames before the failed Play plus this one, so the running state was
    // neither left nor restarted.
    frames(1);
    EXPECT_EQ(a.current_state(), "move");
    EXPECT_FLOAT_EQ(a.state_time(), 0.75f);
}

struct DefaultCase {
    std::string what;
    std::string default_state;
    bool play_before_first_frame;
    std::string expected_state;
};

class AnimatorDefaultState : public AnimatorFixture,
                             public ::testing::WithParamInterface<DefaultCase> {};

// The default state is entered by the first frame, not on creation, so current_state() is empty
// until then. A Play before that frame takes effect at once and the default no longer applies.
// Either way the first frame moves the clock by its full 0.25 s.
TEST_P(AnimatorDefaultState, DecidesTheFirstFrameUnlessPlayCameFirst) {
    const DefaultCase& c = GetParam();
    Animator& a =
        animate(std::string("[") + kMove + ", " + kLoop + ", " + kLate + "]", c.default_state);
    if (c.play_before_first_frame) a.Play("late");
    EXPECT_EQ(a.current_state(), c.play_before_first_frame ? "late" : "");
    frames(1);
    EXPECT_EQ(a.current_state(), c.expected_state);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Start, AnimatorDefaultState,
                         ::testing::Values(DefaultCase{"none named: the first", "", false, "move"},
                                           DefaultCase{"named", "loop", false, "loop"},
                                           DefaultCase{"Play first", "loop", true, "late"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(AnimatorPlayback, AnUnknownDefaultStateIsReportedOnceAndPosesNothing) {
    object->transform().set_local_position({7, 7, 0});
    Animator& a = animate(std::string("[") + kMove + "]", "idle");
    log::begin_capture();
    // Three frames but a single expected line: the missing state is reported once, not on every
    // frame.
    frames(3);
    const std::string logged = log::end_capture();
    EXPECT_EQ(logged, "error: Animator on 'Panel': no state \"idle\" to start in\n");
    EXPECT_EQ(a.current_state(), "");
    EXPECT_EQ(position(), (Vec3{7, 7, 0}));
    a.Play("move");
    frames(1);
    EXPECT_EQ(position(), (Vec3{1, 2, 0})) << "Play still works";
}

TEST_F(AnimatorPlayback, WithoutStatesItDoesNothing) {
    Animator& a = animate("[]");
    frames(2);
    EXPECT_EQ(a.current_state(), "");
}

TEST_F(AnimatorPlayback, TheClockIsScaledGameTime) {
    Animator& a = animate(std::string("[") + kMove + "]");
    rt.time().set_time_scale(0.5f);
    // At half speed each 0.25 s frame adds 0.125 s, so two frames make 0.25 s. At scale 0 the
    // clock stands still and the pose stays at (1, 2).
    frames(2);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    rt.time().set_time_scale(0.0f);
    frames(4);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    EXPECT_EQ(position(), (Vec3{1, 2, 0}));
}

TEST_F(AnimatorPlayback, DisablingFreezesItWhereItWasAndEnablingResumes) {
    Animator& a = animate(std::string("[") + kMove + "]");
    frames(1);
    a.set_enabled(false);
    // The object is moved while the animator is off, so any pose written in the next three frames
    // would show by overwriting (9, 9).
    object->transform().set_local_position({9, 9, 0});
    frames(3);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    EXPECT_EQ(position(), (Vec3{9, 9, 0})) << "a disabled animator does not pose";
    a.set_enabled(true);
    // The clock goes on from 0.25 s to 0.5 s; the three disabled frames are not made up for, and
    // the pose replaces (9, 9) again.
    frames(1);
    EXPECT_FLOAT_EQ(a.state_time(), 0.5f);
    EXPECT_EQ(position(), (Vec3{2, 4, 0}));
}

TEST_F(AnimatorPlayback, AHiddenObjectIsFrozenToo) {
    Animator& a = animate(std::string("[") + kMove + "]");
    frames(1);
    object->set_active(false);
    // Had the clock run on while the object was hidden, these frames would have taken it to 1 s.
    frames(3);
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    object->set_active(true);
    frames(1);
    EXPECT_FLOAT_EQ(a.state_time(), 0.5f);
}

}  // namespace
}  // namespace engine::test
