// OnCollisionEnter / OnCollisionExit through the component layer: which bodies touch, the
// exits that disabling, hiding, retyping and removing bodies bring, and hooks that destroy or
// hide objects while contacts are being delivered.
#include "physics_scene_test.hpp"

namespace engine::physics_test {
namespace {

// Sets boxes against each other, runs a few frames and compares the hook lines logged since the
// last look. Taking the lines also empties the record, so a later comparison sees only what
// happened in between. Many tests start with overlapping boxes, so the contact begins in the first
// step without any velocity; others send a body across a gap. Where silence is expected, a line
// cast often backs it up by showing whether the box is still in the world.
class ContactHooks : public PhysicsSceneTest {};

TEST_F(ContactHooks, DynamicAgainstStaticEntersAndExitsOnBothObjects) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    // The wall's right face lies at x 1 and the hand, one unit wide, begins at x 2.5, so a gap of
    // 1.5 keeps them apart until the hand is given a velocity.
    Rigidbody& hand = dynamic_box("Hand", {3, 0});
    log_hooks(wall);
    log_hooks(hand.game_object());
    frames(2);
    EXPECT_EQ(take_lines(), Lines{}) << "apart";

    hand.set_velocity({-30, 0});
    frames(10);
    // Both sides are sorted because the test does not fix which of the two objects is told first.
    EXPECT_EQ(sorted(take_lines()), sorted(Lines{"Wall: enter Hand", "Hand: enter Wall"}));
    // The hand rests with its left face on the wall: 1 for the wall's face plus 0.5 for half the
    // hand gives 1.5, with some room for the solver.
    EXPECT_NEAR(hand.game_object().transform().position().x, 1.5f, 0.05f) << "the wall stopped it";

    hand.set_velocity({30, 0});
    frames(5);
    EXPECT_EQ(sorted(take_lines()), sorted(Lines{"Wall: exit Hand", "Hand: exit Wall"}));
}

TEST_F(ContactHooks, ATriggerReportsTouchesWithoutBlocking) {
    GameObject& gate = box("Gate", {0, 0}, {1, 4});
    gate.get_component<BoxCollider>()->isTrigger = true;
    Rigidbody& hand = dynamic_box("Hand", {-3, 0});
    log_hooks(gate);
    hand.set_velocity({10, 0});
    frames(60);
    // Not sorted here: one object logs, and its enter has to come before its exit, once each.
    EXPECT_EQ(take_lines(), (Lines{"Gate: enter Hand", "Gate: exit Hand"}));
    EXPECT_GT(hand.transform().position().x, 5) << "passed through";

    gate.get_component<BoxCollider>()->isTrigger = false;  // taken up at the next step
    // The hand is now beyond x 5 and comes back from the right. The gate's right face is at 0.5,
    // so a blocked hand stops with its centre at 0.5 + 0.5 = 1.
    hand.set_velocity({-10, 0});
    frames(60);
    EXPECT_NEAR(hand.transform().position().x, 1, 0.03f) << "blocks now";
}

TEST_F(ContactHooks, TheOtherSideIsNamedByObjectAndTag) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    wall.set_tag("Obstacle");
    // The hand's left edge is at 0.7, which is 0.3 inside the wall's face at 1, so one frame is
    // enough for the enter.
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    std::vector<Collision> seen;
    // The hook stores a copy of the collision, so its fields can be checked once the frame is
    // over.
    log_hooks(hand.game_object()).on_enter = [&](HookLog&, const Collision& c) {
        seen.push_back(c);
    };
    frames(1);
    // An assertion that stops the test, because the lines below read the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].game_object.get(), &wall);
    EXPECT_EQ(seen[0].tag, "Obstacle");
    EXPECT_EQ(seen[0].name, "Wall");
}

TEST_F(ContactHooks, KinematicTouchesDynamicButNeverStatic) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    Rigidbody& mover = kinematic_box("Mover", {0.5f, 0});  // inside the wall
    log_hooks(wall);
    log_hooks(mover.game_object());
    frames(3);
    EXPECT_EQ(take_lines(), Lines{}) << "Box2D: kinematic and static bodies never touch";

    // The left edge at 0.9 reaches past the wall's face at 1 and into the mover as well, so one
    // step brings both touches. The hand has no log of its own, which leaves two lines.
    Rigidbody& hand = dynamic_box("Hand", {1.4f, 0});
    frames(1);
    EXPECT_EQ(sorted(take_lines()), sorted(Lines{"Mover: enter Hand", "Wall: enter Hand"}));
    (void)hand;
}

// Taking a collider out of the world ends its contacts without a word: only two enabled colliders
// that stop touching report an exit.
TEST_F(ContactHooks, DisablingAColliderEndsItsContactsSilentlyAndEnablingItEntersAgain) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    log_hooks(hand.game_object());
    frames(1);
    ASSERT_EQ(take_lines(), (Lines{"Hand: enter Wall"}));

    wall.get_component<BoxCollider>()->set_enabled(false);
    frames(1);
    EXPECT_EQ(take_lines(), Lines{}) << "no exit for a disabled collider";
    // Further frames make sure that the exit is not merely late.
    frames(2);
    EXPECT_EQ(take_lines(), Lines{});
    // The cast runs from the left and would meet the wall's face at x -1 well before the hand, so
    // a hit on the hand shows that the wall's box is out of the world.
    const auto hit = Physics::Linecast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), &hand.game_object()) << "a disabled collider is not hit";

    // The hand still touches the wall's place, and since the old contact was dropped the touch
    // counts as a new one and enters again.
    wall.get_component<BoxCollider>()->set_enabled(true);
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Hand: enter Wall"}));
}

TEST_F(ContactHooks, HidingAnObjectRemovesItsBodySilently) {
    box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    // The log sits on the wall, which stays active, so a missing exit cannot be explained by a
    // hidden listener.
    HookLog& wall_log = log_hooks(*scene->find("Wall"));
    frames(1);
    ASSERT_EQ(take_lines(), (Lines{"Wall: enter Hand"}));

    hand.game_object().set_active(false);
    frames(1);
    EXPECT_EQ(take_lines(), Lines{}) << "no exit for a hidden object";
    // Cast from the right this time, where the hand would be met first; reaching the wall shows
    // that the hand's box is gone.
    const auto hit = Physics::Linecast({5, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), &wall_log.game_object()) << "the hidden hand is not hit";
    EXPECT_EQ(hand.velocity(), Vec2(0, 0)) << "no body";

    hand.game_object().set_active(true);
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Wall: enter Hand"}));
}

TEST_F(ContactHooks, RemovingTheRigidbodyEndsItsContactsSilentlyAndLeavesAStaticCollider) {
    box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    // Taken before the component is destroyed, since the later checks need the object and must not
    // go through the dead Rigidbody.
    GameObject& hand_object = hand.game_object();
    log_hooks(*scene->find("Wall"));
    frames(1);
    ASSERT_EQ(take_lines(), (Lines{"Wall: enter Hand"}));

    destroy(hand);
    frames(1);  // the body goes at the end of this frame
    frames(1);
    EXPECT_EQ(take_lines(), Lines{}) << "no exit when the body is destroyed";
    frames(3);
    EXPECT_EQ(take_lines(), Lines{}) << "two static colliders never touch";

    const auto hit = Physics::Linecast({5, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), &hand_object) << "its collider stays, static";
    // The cast comes from the right and meets the right face, half a unit from the centre. The
    // position is read from the transform because the solver may have pushed the hand out of the
    // wall before its body went.
    EXPECT_NEAR(hit->point.x, hand_object.transform().position().x + 0.5f, 1e-4f);
}

TEST_F(ContactHooks, SwitchingToKinematicEndsTouchesWithStaticColliders) {
    box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    log_hooks(hand.game_object());
    frames(1);
    ASSERT_EQ(take_lines(), (Lines{"Hand: enter Wall"}));
    // Unlike a disabled collider, both colliders stay enabled here. The pair stops touching
    // because a kinematic body does not collide with a static one, so the exit is reported, and
    // turning dynamic again brings a new enter.
    hand.SetKinematic(true);
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Hand: exit Wall"}));
    hand.SetKinematic(false);
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Hand: enter Wall"}));
}

TEST_F(ContactHooks, AColliderOnAChildAlsoTellsItsBodysObject) {
    box("Wall", {0, 0}, {2, 2});
    GameObject& hand = scene->create_object("Hand");
    hand.transform().set_local_position({3, 0, 0});
    Rigidbody& body = hand.add_component<Rigidbody>();
    GameObject& finger = hand.create_child("Finger");
    finger.transform().set_local_position({-1, 0, 0});
    // The finger has no Rigidbody, so its box belongs to the body of its parent, and a touch is
    // told to both objects.
    finger.add_component<BoxCollider>();
    log_hooks(hand);
    log_hooks(finger);

    body.set_velocity({-30, 0});
    frames(10);
    EXPECT_EQ(sorted(take_lines()), sorted(Lines{"Finger: enter Wall", "Hand: enter Wall"}));
    // The finger's left face stops at 1, which puts its centre at 1.5; the hand is 1 further
    // right, at 2.5.
    EXPECT_NEAR(hand.transform().position().x, 2.5f, 0.05f) << "the finger's box stopped it";
}

TEST_F(ContactHooks, DestroyingObjectsFromOnCollisionEnterIsSafe) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    // Spans y 0.55 to 1.05, just above the hand's top at 0.5 but level with the upper part of the
    // wall, so the cast at y 0.8 would meet the wall first if it were still there.
    GameObject& other = box("Other", {1.2f, 0.8f}, {0.5f, 0.5f});
    log_hooks(wall);
    HookLog& hand_log = log_hooks(hand.game_object());
    hand_log.on_enter = [&](HookLog&, const Collision&) {
        destroy(hand.game_object());
        destroy(wall);
    };
    // These go false when their objects are destroyed, so they can be asked after the frame, when
    // the plain references must no longer be used.
    Ref<GameObject> hand_ref(&hand.game_object());
    Ref<GameObject> wall_ref(&wall);
    frames(1);
    EXPECT_FALSE(hand_ref);
    EXPECT_FALSE(wall_ref);
    const auto entered = take_lines();
    // The wall must hear of the touch whichever side is told first, even though the hand's hook
    // destroys both objects.
    EXPECT_TRUE(contains(entered, "Wall: enter Hand"));
    frames(2);
    EXPECT_EQ(take_lines(), Lines{}) << "the destroyed objects get nothing more";
    const auto hit = Physics::Linecast({-5, 0.8f, 0}, {5, 0.8f, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), &other) << "the destroyed boxes left the world";
}

TEST_F(ContactHooks, ADestroyedObjectEndsItsContactsSilently) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    std::vector<Collision> exits;
    // Keeps whole collisions so that the object and name of the other side can be checked. The
    // hook uses the pointer unchecked, so it must be set before the first exit can arrive.
    struct ExitLog : Component {
        std::vector<Collision>* out = nullptr;
        void OnCollisionExit(const Collision& c) override { out->push_back(c); }
    };
    hand.game_object().add_component<ExitLog>().out = &exits;
    frames(1);
    destroy(wall);
    frames(2);
    EXPECT_TRUE(exits.empty());
    // Pulled apart, two enabled colliders do report it.
    GameObject& post = box("Post", {5, 0}, {1, 1});
    // The post's right face is at 5.5 and the hand's left edge at 5.4, so they overlap by 0.1. The
    // frame in between lets the contact begin; without it the move to 9 would have nothing to end.
    hand.transform().set_position({5.9f, 0, 0});
    frames(1);
    hand.transform().set_position({9, 0, 0});
    frames(1);
    // Exactly one, so the destroyed wall has not added an exit late either.
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].game_object.get(), &post);
    EXPECT_EQ(exits[0].name, "Post");
}

TEST_F(ContactHooks, HidingTheOtherObjectFromItsEnterSkipsItsHooksSilently) {
    GameObject& wall = box("Wall", {0, 0}, {2, 2});
    Rigidbody& hand = dynamic_box("Hand", {1.2f, 0});
    log_hooks(wall);
    log_hooks(hand.game_object()).on_enter = [&](HookLog&, const Collision& c) {
        c.game_object->set_active(false);
    };
    // Whichever side is told first, the hand hides the wall before the wall hears of it, or
    // the wall hears first; hiding ends the contact silently on both sides.
    frames(1);
    const auto seen = take_lines();
    EXPECT_TRUE(contains(seen, "Hand: enter Wall"));
    EXPECT_FALSE(contains(seen, "Hand: exit Wall"));
    EXPECT_FALSE(contains(seen, "Wall: exit Hand")) << "hidden";
    EXPECT_FALSE(wall.active_self());
    frames(2);
    EXPECT_EQ(take_lines(), Lines{});
}

}  // namespace
}  // namespace engine::physics_test
