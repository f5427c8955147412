// Sizes and places the physics cannot take are refused when the scene loads, with the file,
// the JSON path and the limit; Box2D would otherwise abort the process once bodies move.
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.hpp"
#include "physics_scene_test.hpp"

namespace engine::physics_test {
namespace {

// Loads scenes with boxes and bodies at or beyond the greatest size and distance the physics
// takes. Each row adds its objects to one falling crate. Either the scene loads and is played for
// 60 frames, or no scene comes back and the error must hold the row's text. The crate is first in
// the list, so a row's own object is number 1 in the JSON paths.
struct LimitCase {
    const char* what;
    const char* objects;   // the scene's objects, beside a falling crate
    const char* expected;  // empty: the scene loads and plays
};

// A crate that falls onto whatever the row builds, so contacts and time of impact run.
constexpr const char* kCrate = R"({"name": "Crate", "transform": {"position": [0, 2]},
    "components": [{"type": "PhysicsSettings", "gravity": [0, -10]}, {"type": "Rigidbody"},
                   {"type": "BoxCollider"}]})";

class PhysicsLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PhysicsLimits, AreCheckedWhenTheSceneLoads) {
    const LimitCase& c = GetParam();
    // Done before loading, because the JSON names its components by type.
    register_physics_components();
    const auto json =
        nlohmann::json::parse(std::string(R"({"objects": [)") + kCrate + ", " + c.objects + "]}");
    Runtime rt;
    install_physics(rt);
    std::string error;
    auto scene = load_scene_json(json, "levels/far.json", "", "Far", 0, error);
    if (*c.expected == '\0') {
        ASSERT_TRUE(scene) << error;
        // The runtime takes over the scene here, so the crate is looked up through the runtime
        // afterwards.
        rt.activate_scene(std::move(scene));
        for (int i = 0; i < 60; ++i) rt.run_frame(kFrame);
        // The crate starts at y 2; being lower shows that the simulation really ran.
        EXPECT_LT(rt.scenes().active()->find("Crate")->transform().position().y, 2.0f);
        return;
    }
    EXPECT_FALSE(scene);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file and path.
    EXPECT_EQ(error.rfind("levels/far.json: /objects/", 0), 0u) << error;
    // A part of the message is enough, so a row may quote just the piece that matters to it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// A side of exactly 10000 is allowed, and a negative size is judged by its magnitude. Limits apply
// in the world, after the parents: the wall of width 20 under a scale of 1000 is 20000 wide, and
// the ball lies at 9000 + 1000 x 2 = 11000. The last row has a Rigidbody and no collider, so a
// body's place is checked by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsLimits,
    ::testing::Values(
        LimitCase{"a floor as wide as the limit",
                  R"({"name": "Floor", "transform": {"position": [0, -1], "scale": [10000, 1, 1]},
                      "components": [{"type": "BoxCollider"}]})",
                  ""},
        LimitCase{"a box scaled beyond the limit",
                  R"({"name": "Floor", "transform": {"position": [0, -1], "scale": [1e20, 1, 1]},
                      "components": [{"type": "BoxCollider"}]})",
                  "/objects/1/transform: the BoxCollider of \"Floor\" is 1e+20 by 1 in the world "
                  "(its size times the scale), beyond what the physics takes: at most 10000 on a "
                  "side"},
        LimitCase{"a box sized beyond the limit, mirrored",
                  R"({"name": "Floor", "components": [{"type": "BoxCollider",
                      "size": [1, -3.4e38, 1]}]})",
                  "/objects/1/components/0/size: the BoxCollider of \"Floor\" is 1 by 3.4e+38"},
        LimitCase{"a box grown beyond the limit by its parent's scale",
                  R"({"name": "Big", "transform": {"scale": [1000, 1000, 1]}, "children": [
                      {"name": "Wall", "transform": {"scale": [20, 1, 1]},
                       "components": [{"type": "BoxCollider"}]}]})",
                  "/objects/1/children/0/transform: the BoxCollider of \"Big/Wall\" is 20000 by "
                  "1000"},
        LimitCase{"a box placed beyond the limit",
                  R"({"name": "Post", "transform": {"position": [1e30, 0]},
                      "components": [{"type": "BoxCollider"}]})",
                  "/objects/1/transform: \"Post\" lies at (1e+30, 0) in the world, beyond what the "
                  "physics takes: within 10000 of the origin on each axis"},
        LimitCase{"a box whose centre lies beyond the limit",
                  R"({"name": "Post", "components": [{"type": "BoxCollider",
                      "center": [0, 20000, 0]}]})",
                  "\"Post\" lies at (0, 20000) in the world"},
        LimitCase{"a body placed beyond the limit by its parent",
                  R"({"name": "Far", "transform": {"position": [9000, 0], "scale": [2, 2, 1]},
                      "children": [{"name": "Ball", "transform": {"position": [1000, 0]},
                      "components": [{"type": "Rigidbody"}]}]})",
                  "\"Far/Ball\" lies at (11000, 0)"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
        std::string name;
        // GoogleTest does not take spaces or punctuation in a test name, so they become
        // underscores; "a box placed beyond the limit" turns into "a_box_placed_beyond_the_limit".
        // The descriptions must still differ after this, as test names have to be unique.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace engine::physics_test
