// Worlds belong to scenes: a new active scene starts an empty world, and the bodies and boxes
// of objects kept across loads move to the kept scene's world, whenever they were moved.
#include "engine/core/state_report.hpp"
#include "physics_scene_test.hpp"

#include <nlohmann/json.hpp>

namespace engine::physics_test {
namespace {

class SceneChange : public PhysicsSceneTest {
  protected:
    void load_new_scene() {
        rt.activate_scene(std::make_unique<Scene>("Next", 1));
        scene = rt.scenes().active();
    }
    static GameObject* hit_at(float y) {
        const auto hit = Physics::Linecast({-10, y, 0}, {10, y, 0});
        return hit ? hit->game_object.get() : nullptr;
    }
};

TEST_F(SceneChange, TheNewSceneStartsWithAnEmptyWorld) {
    box("Wall", {0, 0});
    frames(1);
    ASSERT_NE(hit_at(0), nullptr);
    load_new_scene();
    EXPECT_EQ(hit_at(0), nullptr);
    GameObject& wall = box("NewWall", {0, 2});
    frames(1);
    EXPECT_EQ(hit_at(2), &wall);
}

// Kept with a physics phase before the load, or loaded straight away. The kept scene has its
// own world: kept objects touch each other only, and queries see both worlds.
class KeptObjects : public SceneChange, public ::testing::WithParamInterface<bool> {};

TEST_P(KeptObjects, KeepTheirBodiesAndBoxes) {
    const bool phase_before_load = GetParam();
    Rigidbody& hand = dynamic_box("Hand", {-3, 0});
    GameObject& shield = box("Shield", {-3, 3});
    shield.dont_destroy_on_load();
    log_hooks(hand.game_object());
    frames(1);
    hand.game_object().dont_destroy_on_load();
    if (phase_before_load) frames(1);
    load_new_scene();
    GameObject& wall = box("Wall", {0, 0}, {1, 4});

    hand.set_velocity({10, 0});
    EXPECT_NEAR(hand.velocity().x, 10, 1e-4f) << "the body lives on";
    frames(60);
    EXPECT_NEAR(hand.transform().position().x, 7, 1e-3f) << "the level's wall is another world";
    EXPECT_EQ(take_lines(), Lines{});
    EXPECT_EQ(hit_at(0), &wall);
    const auto back = Physics::Linecast({10, 0, 0}, {-10, 0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->game_object.get(), &hand.game_object()) << "the closest over both worlds";

    hand.set_velocity({0, 0});
    hand.transform().set_local_position({-3, 1.5f, 0});
    hand.set_velocity({0, 10});
    frames(30);
    EXPECT_NEAR(hand.transform().position().y, 2, 0.03f) << "stopped by the kept shield";
    EXPECT_EQ(take_lines(), (Lines{"Hand: enter Shield"}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAPhase, KeptObjects, ::testing::Bool());

TEST_F(SceneChange, TheStateDumpTellsBodiesBoxesAndDrags) {
    register_physics_components();
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.game_object().add_component<BoxCollider>().set_enabled(false);
    hand.set_velocity({2, 0});
    const nlohmann::json report = report_components(rt);
    EXPECT_EQ(report["Rigidbody"]["Hand"]["isKinematic"], false);
    EXPECT_EQ(report["Rigidbody"]["Hand"]["velocity"], nlohmann::json::parse("[2, 0]"));
    EXPECT_EQ(report["BoxCollider"]["Hand"]["enabled"], true);
    EXPECT_EQ(report["BoxCollider"]["Hand#1"]["enabled"], false);
    EXPECT_EQ(report["BoxCollider"]["Hand"]["size"], nlohmann::json::parse("[1, 1, 1]"));
}

}  // namespace
}  // namespace engine::physics_test
