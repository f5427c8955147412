// Animator states as scene data: read by the scene loader, written back unchanged, and bad
// data refused with the place and the reason.
#include <gtest/gtest.h>

#include "animator_test_support.hpp"
#include "engine/anim/anim_system.hpp"
#include "engine/core/scene_loader.hpp"

namespace engine::test {
namespace {

// Wraps the states in the smallest scene that holds them: one object, "Panel", with one Animator
// that starts in "closed". This shape fixes the path /objects/0/components/0/states that the
// refusal tests expect in their errors.
nlohmann::json scene_with_states(const nlohmann::json& states) {
    // nlohmann::json turns a brace list of text and value pairs into an object and other lists
    // into an array, so the extra braces around the single object and the single component make
    // them arrays of one. Dropping a pair changes the shape of the scene.
    return {{"objects",
             {{{"name", "Panel"},
               {"components",
                {{{"type", "Animator"}, {"states", states}, {"defaultState", "closed"}}}}}}}};
}

// Covers the accepted forms side by side: positions of two and three numbers, a state with and
// without a length, a loop, and transitions by parameter and by trigger. In "down" the second key
// gives a colour but no alpha, while the first gives alpha but no colour.
const char* kGoodStates = R"([
    {"name": "closed", "keys": [{"time": 0, "position": [0, -5], "alpha": 0}],
     "transitions": [{"parameter": "run", "is": true, "to": "down"}]},
    {"name": "down", "length": 1, "keys": [{"time": 0, "position": [0, -5, 1], "scale": [1, 1], "alpha": 0},
                                           {"time": 0.5, "position": [0, 0, 1], "scale": [2, 2], "color": "#ff8000"}],
     "transitions": [{"trigger": "close", "to": "closed"}]},
    {"name": "spin", "loop": true, "keys": [{"time": 0, "rotation": 0}, {"time": 2, "rotation": 360}]}])";

TEST(AnimatorSceneData, ASceneFileAnimatesItsObject) {
    // The scene names its component only by the text "Animator", so the component types are
    // registered before the load.
    register_anim_components();
    Runtime rt{1};
    std::string error;
    auto scene = load_scene_json(scene_with_states(nlohmann::json::parse(kGoodStates)),
                                 "scenes/panel.json", "", "Panel", 0, error);
    ASSERT_TRUE(scene) << error;
    // The runtime takes over the scene here and the local pointer is given up, so the panel is
    // looked up through rt from now on.
    rt.activate_scene(std::move(scene));
    GameObject* panel = rt.scenes().active()->find("Panel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->get_component<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->states.size(), 3u);
    // The only key of "closed" is at time 0, so its length comes out as 0; the state still stays
    // current until a transition leaves it.
    EXPECT_FLOAT_EQ(animator->states[0].length, 0.0f) << "without a length, the last key's time";
    EXPECT_TRUE(animator->states[2].loop);

    rt.run_frame(0.25f);
    EXPECT_EQ(animator->current_state(), "closed");
    animator->SetBool("run", true);
    // The transition and the clock both act within this one frame: "down" is entered and advanced
    // by 0.25 s. That is halfway to its key at 0.5 s, so y goes from -5 to -2.5, and z is 1 from
    // the three-number positions.
    rt.run_frame(0.25f);
    EXPECT_EQ(animator->current_state(), "down");
    EXPECT_EQ(panel->transform().local_position(), (Vec3{0, -2.5f, 1}));
}

// Reads, writes, reads again and compares the two written forms. A field the writer dropped would
// be absent from both and go unnoticed, so a few fields are also checked on the states themselves.
TEST(AnimatorSceneData, WrittenStatesReadBackTheSame) {
    const auto states = states_from(kGoodStates);
    const nlohmann::ordered_json written = FieldCodec<std::vector<AnimatorState>>::dump(states);
    const auto again = states_from(written.dump());
    EXPECT_EQ(FieldCodec<std::vector<AnimatorState>>::dump(again), written);
    ASSERT_EQ(again.size(), 3u);
    // Whether a position had two or three numbers must survive writing: with z added, a key that
    // left the object's depth alone would start to set it.
    EXPECT_FALSE(again[0].keys[0].position_has_z);
    EXPECT_TRUE(again[1].keys[0].position_has_z);
    // Both kinds of transition keep their name in the same field, parameter; the trigger flag
    // tells which kind it is.
    EXPECT_TRUE(again[1].transitions[0].trigger);
    EXPECT_EQ(again[1].transitions[0].parameter, "close");
}

struct BadCase {
    std::string what;
    std::string states;
    // Compared as part of the whole message, so a change in the loader's wording has to be made
    // here too.
    std::string reason;  // after the file and the field's path
};

class AnimatorBadSceneData : public ::testing::TestWithParam<BadCase> {};

// A refused scene yields no scene at all, not one without its animator, and the error names the
// file, the path of the field and then the reason.
TEST_P(AnimatorBadSceneData, IsRefusedWithThePlaceAndTheReason) {
    register_anim_components();
    const BadCase& c = GetParam();
    std::string error;
    auto scene = load_scene_json(scene_with_states(nlohmann::json::parse(c.states)),
                                 "scenes/panel.json", "", "Panel", 0, error);
    EXPECT_FALSE(scene);
    EXPECT_EQ(error, "scenes/panel.json: /objects/0/components/0/states: " + c.reason);
}

// Each entry breaks one rule. The reason counts elements, keys and transitions from 0 and quotes
// the state by name once that is known. Rejected values are printed in compact form, so {"name":
// "a"} appears as {"name":"a"}. Misspelt keys such as "lenght" are errors, so a typing slip cannot
// pass as a missing setting. Times must strictly increase: a second key at 1 s after one at 1 s is
// refused. Of two states with the same name the later is blamed, here element 2.
INSTANTIATE_TEST_SUITE_P(
    Refused, AnimatorBadSceneData,
    ::testing::Values(
        BadCase{"not a list", R"({"name": "a"})", R"(expected a list of states, got {"name":"a"})"},
        BadCase{"state not an object", R"([3])", "element 0: expected a state object, got 3"},
        BadCase{"no name", R"([{"keys": []}])", R"(element 0: state: "name" is missing)"},
        BadCase{"empty name", R"([{"name": ""}])",
                R"(element 0: state: "name" must be a non-empty text, got "")"},
        BadCase{"unknown state key", R"([{"name": "a", "lenght": 1}])",
                R"(element 0: state "a": unknown key "lenght")"},
        BadCase{"same name twice", R"([{"name": "a"}, {"name": "b"}, {"name": "a"}])",
                R"(element 2: a second state named "a")"},
        BadCase{"negative length", R"([{"name": "a", "length": -1}])",
                R"(element 0: state "a": "length" must not be negative, got -1)"},
        BadCase{"loop not a bool", R"([{"name": "a", "loop": 1}])",
                R"(element 0: state "a": "loop" must be true or false, got 1)"},
        BadCase{"key past the length",
                R"([{"name": "a", "length": 1, "keys": [{"time": 2, "alpha": 1}]}])",
                R"(element 0: state "a": a key at 2.000000 s lies past the length of 1.000000 s)"},
        BadCase{
            "key times not increasing",
            R"([{"name": "a", "keys": [{"time": 1, "alpha": 1}, {"time": 1, "alpha": 0}]}])",
            R"(element 0: state "a", key 1: times must increase, but 1.000000 follows 1.000000)"},
        BadCase{"key without time", R"([{"name": "a", "keys": [{"alpha": 1}]}])",
                R"(element 0: state "a", key 0: "time" is missing)"},
        BadCase{"negative time", R"([{"name": "a", "keys": [{"time": -0.5, "alpha": 1}]}])",
                R"(element 0: state "a", key 0: "time" must not be negative, got -0.5)"},
        BadCase{
            "key sets nothing", R"([{"name": "a", "keys": [{"time": 0}]}])",
            R"(element 0: state "a", key 0: sets nothing (give position, scale, rotation, color or alpha))"},
        BadCase{"unknown key property",
                R"([{"name": "a", "keys": [{"time": 0, "positon": [1, 2]}]}])",
                R"(element 0: state "a", key 0: unknown key "positon")"},
        BadCase{"position of one number",
                R"([{"name": "a", "keys": [{"time": 0, "position": [1]}]}])",
                R"(element 0: state "a", key 0: "position" must be 2 or 3 numbers, got [1])"},
        BadCase{"rotation not a number",
                R"([{"name": "a", "keys": [{"time": 0, "rotation": "90"}]}])",
                R"(element 0: state "a", key 0: "rotation" must be a number, got "90")"},
        BadCase{"alpha out of range", R"([{"name": "a", "keys": [{"time": 0, "alpha": 2}]}])",
                R"(element 0: state "a", key 0: "alpha" must be within 0..1, got 2)"},
        BadCase{
            "bad colour", R"([{"name": "a", "keys": [{"time": 0, "color": "red"}]}])",
            R"(element 0: state "a", key 0: "color": expected a colour "#rrggbb" or "#rrggbbaa", got "red")"},
        BadCase{
            "transition to nowhere",
            R"([{"name": "a", "transitions": [{"parameter": "run", "is": true, "to": "dwon"}]}])",
            R"(element 0: state "a", transition 0: no state named "dwon" to go to)"},
        BadCase{
            "transition without is",
            R"([{"name": "a", "transitions": [{"parameter": "run", "to": "a"}]}])",
            R"(element 0: state "a", transition 0: "is" must be true or false for parameter "run")"},
        BadCase{
            "transition with both",
            R"([{"name": "a", "transitions": [{"parameter": "run", "trigger": "t", "to": "a"}]}])",
            R"(element 0: state "a", transition 0: give either "parameter" (with "is") or "trigger")"},
        BadCase{"trigger with is",
                R"([{"name": "a", "transitions": [{"trigger": "t", "is": true, "to": "a"}]}])",
                R"(element 0: state "a", transition 0: a trigger transition takes no "is")"},
        BadCase{"transition without target",
                R"([{"name": "a", "transitions": [{"trigger": "t"}]}])",
                R"(element 0: state "a", transition 0: "to" is missing)"}),
    [](const auto& info) {
        // The description doubles as the test's name, so it must stay unique among these cases
        // once its spaces have become underscores.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace engine::test
