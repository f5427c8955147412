// Animator transitions: a bool parameter's value or a trigger leads from the current state to
// another, entered from its start.
#include <gtest/gtest.h>

#include <optional>

#include "animator_test_support.hpp"

namespace engine::test {
namespace {

using AnimatorTransitions = AnimatorFixture;

// "closed" leaves for "open" as the row's transition says; "open" moves x from 0 to 4 in 1 s.
std::string closed_and_open(const std::string& transition) {
    // The transition text is pasted in as one JSON object inside "closed"'s array, so callers pass
    // a complete object with no comma after it. "closed" holds y at -5 and "open" holds it at 0,
    // so the position alone tells which state posed the object.
    return R"([{"name": "closed", "keys": [{"time": 0, "position": [0, -5]}], "transitions": [)" +
           transition +
           R"(]}, {"name": "open", "keys": [{"time": 0, "position": [0, 0]}, {"time": 1, "position": [4, 0]}]}])";
}

// One row pairs the value the transition asks for with the value the test sets. The two "never
// set" rows show that an unset bool counts as false: it blocks "is": true and satisfies "is":
// false.
struct BoolCase {
    std::string what;
    bool is;
    std::optional<bool> set;  // none: the parameter is never set
    bool leaves;
};

class AnimatorBoolTransitions : public AnimatorFixture,
                                public ::testing::WithParamInterface<BoolCase> {};

TEST_P(AnimatorBoolTransitions, FollowTheParameter) {
    const BoolCase& c = GetParam();
    Animator& a = animate(closed_and_open(std::string(R"({"parameter": "run", "is": )") +
                                          (c.is ? "true" : "false") + R"(, "to": "open"})"));
    if (c.set) a.SetBool("run", *c.set);
    frames(2);
    EXPECT_EQ(a.current_state(), c.leaves ? "open" : "closed");
}

INSTANTIATE_TEST_SUITE_P(
    Bool, AnimatorBoolTransitions,
    ::testing::Values(BoolCase{"is true, set true", true, true, true},
                      BoolCase{"is true, set false", true, false, false},
                      BoolCase{"is true, never set", true, std::nullopt, false},
                      BoolCase{"is false, set false", false, false, true},
                      BoolCase{"is false, never set", false, std::nullopt, true},
                      BoolCase{"is false, set true", false, true, false}),
    [](const auto& info) { return std::to_string(info.index); });

// Three frames of 0.25 s bring "closed" to 0.75 s before the bool is set. The new state's clock
// then reads 0.25 s and not 1 s, so it began at zero and was advanced by the frame that entered
// it. At 0.25 s of a 1 s move from 0 to 4, x is 1.
TEST_F(AnimatorTransitions, TheTargetStartsAtOnceAndIsPosedInTheSameFrame) {
    Animator& a = animate(closed_and_open(R"({"parameter": "run", "is": true, "to": "open"})"));
    frames(3);
    EXPECT_EQ(position(), (Vec3{0, -5, 0}));
    a.SetBool("run", true);
    frames(1);
    EXPECT_EQ(a.current_state(), "open");
    EXPECT_FLOAT_EQ(a.state_time(), 0.25f);
    EXPECT_EQ(position(), (Vec3{1, 0, 0}));
}

TEST_F(AnimatorTransitions, ATriggerIsConsumedByTheTransitionItFires) {
    Animator& a = animate(closed_and_open(R"({"trigger": "open", "to": "open"})"));
    frames(1);
    a.SetTrigger("open");
    frames(1);
    EXPECT_EQ(a.current_state(), "open");
    EXPECT_FALSE(a.IsTriggerSet("open"));
}

// "open" has no transitions, so while it is current nothing uses up the trigger, however many
// frames pass.
TEST_F(AnimatorTransitions, ATriggerNoTransitionReadsStaysSet) {
    Animator& a = animate(closed_and_open(R"({"trigger": "open", "to": "open"})"));
    // Play makes "open" current directly, without going through the transition that would consume
    // the trigger.
    a.Play("open");
    a.SetTrigger("open");
    frames(2);
    EXPECT_TRUE(a.IsTriggerSet("open"));
    a.Play("closed");
    frames(1);
    EXPECT_EQ(a.current_state(), "open") << "the waiting trigger fires once its state is current";
    EXPECT_FALSE(a.IsTriggerSet("open"));
}

// The int 1 under the same name must not be read as true, so the state stays "closed".
TEST_F(AnimatorTransitions, AParameterOfAnotherKindNeverMatches) {
    Animator& a = animate(closed_and_open(R"({"parameter": "run", "is": true, "to": "open"})"));
    a.SetInt("run", 1);
    frames(2);
    EXPECT_EQ(a.current_state(), "closed");
}

// All the conditions hold from the first frame. Taking the last match in "a", or following "b"'s
// transition in the same frame, would both end the first frame in "c". Reaching "c" one frame
// later proves that "b"'s transition was ready and simply had to wait.
TEST_F(AnimatorTransitions, OneTransitionPerFrameAndTheFirstThatHoldsWins) {
    Animator& a = animate(R"([
        {"name": "a", "keys": [{"time": 0, "alpha": 1}],
         "transitions": [{"parameter": "go", "is": true, "to": "b"}, {"parameter": "go", "is": true, "to": "c"}]},
        {"name": "b", "keys": [{"time": 0, "alpha": 1}], "transitions": [{"parameter": "go", "is": true, "to": "c"}]},
        {"name": "c", "keys": [{"time": 0, "alpha": 1}]}])");
    a.SetBool("go", true);
    frames(1);
    EXPECT_EQ(a.current_state(), "b");
    frames(1);
    EXPECT_EQ(a.current_state(), "c");
}

}  // namespace
}  // namespace engine::test
