// The physics components as scene files name them: registered types, their fields read from
// JSON, and the scene's PhysicsSettings driving its world.
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.hpp"
#include "physics_scene_test.hpp"

namespace engine::physics_test {
namespace {

// Loads a small scene from inline JSON, activates it in a runtime with physics installed, and
// checks it at three levels: field values read from the file, a registered operation called by
// name, and two seconds of simulated motion. The component types are registered before loading,
// since the file refers to them by name. The crate and the lift then show the settings at work:
// one falls under the file's gravity, the other must ignore it.
TEST(PhysicsSceneFile, ComponentsAndSettingsComeFromTheFile) {
    register_physics_components();
    const auto json = nlohmann::json::parse(R"({"objects": [
      {"name": "World", "components": [
        {"type": "PhysicsSettings", "gravity": [0, -20], "fixedTimestep": 0.01,
         "maxStepsPerFrame": 8}]},
      {"name": "Floor", "transform": {"position": [0, -3]},
       "components": [{"type": "BoxCollider", "size": [10, 1, 1], "center": [0, 0.5, 0]}]},
      {"name": "Crate", "components": [
        {"type": "Rigidbody", "gravityScale": 0.5, "linearDamping": 0.25},
        {"type": "BoxCollider"}, {"type": "TouchDrag", "followRate": 12, "maxSpeed": 3}]},
      {"name": "Lift", "transform": {"position": [3, 0]},
       "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider",
        "isTrigger": true}]}
    ]})");
    Runtime rt;
    install_physics(rt);
    std::string error;
    // A null scene means the load failed; the assert below prints the reason left in error.
    auto scene = load_scene_json(json, "physics.json", "", "Physics", 0, error);
    ASSERT_TRUE(scene) << error;
    rt.activate_scene(std::move(scene));
    Scene& active = *rt.scenes().active();

    Rigidbody& crate = *active.find("Crate")->get_component<Rigidbody>();
    EXPECT_FLOAT_EQ(crate.gravityScale, 0.5f);
    EXPECT_FLOAT_EQ(crate.linearDamping, 0.25f);
    EXPECT_FLOAT_EQ(active.find("Crate")->get_component<TouchDrag>()->maxSpeed, 3);
    EXPECT_TRUE(active.find("Lift")->get_component<Rigidbody>()->IsKinematic());
    EXPECT_TRUE(active.find("Lift")->get_component<BoxCollider>()->isTrigger);

    const ComponentType* type = Registry::global().find("Rigidbody");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->operation("SetKinematic"), nullptr);
    type->operation("SetKinematic")->call(crate, Argument{true});
    EXPECT_TRUE(crate.IsKinematic());
    // The crate must be dynamic again before the frames run, or it would hang at y 0 and never
    // reach the floor.
    type->operation("SetKinematic")->call(crate, Argument{false});

    // 120 frames are 2 s. Falling 1.5 units at 10 units/s² takes about 0.55 s, so the crate has
    // time to settle.
    for (int i = 0; i < 120; ++i) rt.run_frame(kFrame);
    // Half of gravity 20 pulls it down until the floor's top face (y -2) holds it.
    EXPECT_NEAR(crate.transform().position().y, -1.5f, 0.03f);
    EXPECT_NEAR(active.find("Lift")->transform().position().y, 0, 1e-6f) << "kinematic";
}

}  // namespace
}  // namespace engine::physics_test
