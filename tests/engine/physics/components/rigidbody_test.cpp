// Bodies and their transforms: pushed before the step, pulled after it (z kept), stopped by
// walls when dynamic, never pushed when kinematic, switchable, and gravity from the scene's
// PhysicsSettings.
#include "physics_scene_test.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::physics_test {
namespace {

/// Notes its object's x during Update, after the physics phase of the same frame.
struct PositionProbe : Component {
    std::vector<float> xs;
    void Update() override { xs.push_back(transform().position().x); }
};

class RigidbodyTest : public PhysicsSceneTest {};

TEST_F(RigidbodyTest, MovedTransformsArePushedBeforeTheStepAndBodiesPulledAfterIt) {
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.transform().set_local_position({0, 0, 2.5f});
    auto& probe = hand.game_object().add_component<PositionProbe>();
    hand.set_velocity({6, 0});
    frames(1);
    ASSERT_EQ(probe.xs.size(), 1u);
    EXPECT_NEAR(probe.xs[0], 0.1f, 1e-4f) << "Update sees this frame's step";

    hand.transform().set_local_position({5, 0, 2.5f});  // a teleport between frames
    frames(1);
    EXPECT_NEAR(probe.xs[1], 5.1f, 1e-4f) << "the step starts from the new position";
    EXPECT_FLOAT_EQ(hand.transform().position().z, 2.5f) << "z is kept";
    EXPECT_NEAR(hand.velocity().x, 6, 1e-4f);
}

TEST_F(RigidbodyTest, ADynamicBodyIsStoppedByAWall) {
    box("Wall", {0, 0}, {1, 4});
    Rigidbody& hand = dynamic_box("Hand", {-3, 0});
    hand.set_velocity({10, 0});
    frames(60);
    EXPECT_NEAR(hand.transform().position().x, -1.0f, 0.03f);
    EXPECT_NEAR(hand.transform().position().y, 0, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyGoesWhereItsTransformSaysAndIgnoresVelocity) {
    box("Wall", {0, 0}, {1, 4});
    Rigidbody& mover = kinematic_box("Mover", {-3, 0});
    mover.set_velocity({10, 0});
    EXPECT_EQ(mover.velocity(), Vec2(0, 0));
    frames(30);
    EXPECT_FLOAT_EQ(mover.transform().position().x, -3);

    mover.transform().set_local_position({0.2f, 0, 0});  // right inside the wall
    frames(30);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 0.2f) << "nothing pushes a kinematic body";
    EXPECT_FLOAT_EQ(mover.position().x, 0.2f);
}

TEST_F(RigidbodyTest, AKinematicBodyPushesDynamicOnes) {
    Rigidbody& mover = kinematic_box("Mover", {-3, 0});
    Rigidbody& crate = dynamic_box("Crate", {0, 0});
    for (int i = 0; i < 30; ++i) {
        mover.transform().set_local_position({-3 + 0.1f * static_cast<float>(i + 1), 0, 0});
        frames(1);
    }
    EXPECT_GT(crate.transform().position().x, 0.5f);
    EXPECT_GE(crate.transform().position().x - mover.transform().position().x, 0.95f);
}

TEST_F(RigidbodyTest, SwitchingTypesStopsAndRestartsMotion) {
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.set_velocity({6, 0});
    frames(6);
    const float x = hand.transform().position().x;
    EXPECT_NEAR(x, 0.6f, 1e-3f);

    hand.SetKinematic(true);
    EXPECT_TRUE(hand.IsKinematic());
    frames(6);
    EXPECT_FLOAT_EQ(hand.transform().position().x, x) << "its velocity went with the switch";

    hand.SetKinematic(false);
    EXPECT_EQ(hand.velocity(), Vec2(0, 0)) << "a body starts dynamic at rest";
    hand.set_velocity({0, 6});
    frames(6);
    EXPECT_NEAR(hand.transform().position().y, 0.6f, 1e-3f);

    hand.isKinematic = true;  // written as a field, it is applied at the next step
    frames(1);
    EXPECT_EQ(hand.velocity(), Vec2(0, 0));
}

TEST_F(RigidbodyTest, GravityComesFromTheScenesPhysicsSettings) {
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    frames(10);
    EXPECT_FLOAT_EQ(hand.transform().position().y, 0) << "no gravity by default";

    PhysicsSettings& settings = scene->create_object("Settings").add_component<PhysicsSettings>();
    settings.gravity = {0, -10};
    frames(60);
    EXPECT_NEAR(hand.velocity().y, -10, 0.2f);
    EXPECT_LT(hand.transform().position().y, -4);

    settings.set_enabled(false);
    const float vy = hand.velocity().y;
    frames(10);
    EXPECT_FLOAT_EQ(hand.velocity().y, vy) << "back to no gravity";
}

TEST_F(RigidbodyTest, TheFixedStepAndItsCapComeFromTheSettings) {
    PhysicsSettings& settings = scene->create_object("Settings").add_component<PhysicsSettings>();
    settings.fixedTimestep = 0.01f;
    settings.maxStepsPerFrame = 2;
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.set_velocity({1, 0});
    rt.run_frame(0.1f);  // ten steps due, two run
    EXPECT_NEAR(hand.transform().position().x, 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithTheirObjectNamed) {
    GameObject& holder = scene->create_object("Settings");
    PhysicsSettings& settings = holder.add_component<PhysicsSettings>();
    settings.fixedTimestep = -1;
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.set_velocity({6, 0});
    log::begin_capture();
    frames(2);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("PhysicsSettings on 'Settings': fixedTimestep -1 refused"),
              std::string::npos)
        << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "told once: " << logged;
    EXPECT_NEAR(hand.transform().position().x, 0.2f, 1e-4f) << "the default step goes on";
}

TEST_F(RigidbodyTest, ABodyOfAHiddenObjectComesBackWhereItsTransformIs) {
    Rigidbody& hand = dynamic_box("Hand", {0, 0});
    hand.set_velocity({6, 0});
    frames(1);
    hand.game_object().set_active(false);
    hand.transform().set_local_position({-4, 1, 0});
    frames(3);
    hand.game_object().set_active(true);
    EXPECT_EQ(hand.velocity(), Vec2(0, 0)) << "a new body";
    EXPECT_EQ(hand.position(), Vec2(-4, 1));
    frames(1);
    EXPECT_EQ(hand.transform().position().xy(), Vec2(-4, 1));
}

// A box follows its parents to the body it sits on: moved under a body it is that body's box (its
// contacts reach the body's object); moved off again it is a box of its own. Boxes that do not
// move are not looked at again, so a move under another parent must still be noticed.
TEST_F(RigidbodyTest, ABoxMovedUnderABodyBecomesItsBoxAndMovedOffLeavesIt) {
    Rigidbody& carrier = kinematic_box("Carrier", {0, 0});
    log_hooks(carrier.game_object());
    GameObject& rider = box("Rider", {3, 0});
    GameObject& plain = scene->create_object("Plain");
    Rigidbody& probe = dynamic_box("Probe", {3, 6});
    frames(2);

    struct Step {
        const char* what;
        GameObject* parent;
        bool carrier_told;
    };
    for (const Step& step : {Step{"under the carrier", &carrier.game_object(), true},
                             Step{"under a plain object", &plain, false},
                             Step{"under the carrier again", &carrier.game_object(), true},
                             Step{"at the top level", nullptr, false}}) {
        rider.set_parent(step.parent);
        frames(2);
        lines.clear();
        probe.transform().set_position({3, 0, 0});  // onto the rider
        frames(2);
        const bool told =
            std::find(lines.begin(), lines.end(), "Carrier: enter Probe") != lines.end();
        EXPECT_EQ(told, step.carrier_told) << step.what;
        probe.transform().set_position({3, 6, 0});  // off again
        frames(2);
    }
}

}  // namespace
}  // namespace engine::physics_test
