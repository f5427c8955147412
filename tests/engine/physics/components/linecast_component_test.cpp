// Physics::Linecast and Physics::OverlapPoint over colliders of game objects: the closest of
// several hits, layer masks, casts that start inside a box or end on its surface, the hit's z,
// and colliders that follow their object's rotation, scale, centre and layer.
#include "physics_scene_test.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine::physics_test {
namespace {

// Asks line casts and point queries about boxes whose faces are known in advance. The fixture lays
// three unit boxes along the x axis, so a cast along it passes several and its answer shows which
// one was chosen. The queries read the physics world and not the transforms: a changed layer, size
// or position shows after a physics phase, and a moved object also after SyncTransforms. The last
// test goes without the fixture to ask when there is no world.
class LinecastComponents : public PhysicsSceneTest {
  protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        near_wall = &box("Near", {2, 0});  // faces at x 1.5 and 2.5
        near_wall->set_tag("Wall");
        middle_wall = &box("Middle", {4, 0});
        far_wall = &box("Far", {6, 0});
    }
    // Plain pointers to objects the scene holds; SetUp fills them anew for each test.
    GameObject* near_wall = nullptr;
    GameObject* middle_wall = nullptr;
    GameObject* far_wall = nullptr;
};

TEST_F(LinecastComponents, TheClosestOfSeveralHitsWins) {
    const auto hit = Physics::Linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), near_wall);
    EXPECT_EQ(hit->collider.get(), near_wall->get_component<BoxCollider>());
    EXPECT_EQ(hit->tag, "Wall");
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);

    // The same line walked backwards picks the far box at its right face, 6 + 0.5 = 6.5, so
    // closeness is measured from the start of the cast and not by the order of creation.
    const auto back = Physics::Linecast({10, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->game_object.get(), far_wall);
    EXPECT_NEAR(back->point.x, 6.5f, 1e-4f);
}

TEST_F(LinecastComponents, TheMaskFiltersByTheObjectsLayer) {
    near_wall->set_layer(8);
    frames(1);  // a new layer is taken up by the physics phase
    LayerMask without_8;
    // One bit stands for one layer, so inverting bit 8 lets through the objects on other layers,
    // here the middle and far boxes.
    without_8.bits = ~(1u << 8);
    const auto hit = Physics::Linecast({0, 0, 0}, {10, 0, 0}, without_8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), middle_wall);

    LayerMask only_8;
    only_8.bits = 1u << 8;
    // From the right, the far and middle boxes come first and are both passed over, which shows
    // that the mask is applied before the closest hit is chosen.
    const auto only = Physics::Linecast({10, 0, 0}, {0, 0, 0}, only_8);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->game_object.get(), near_wall);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, LayerMask{1u << 9}));
}

TEST_F(LinecastComponents, ABoxHoldingTheStartIsNotHit) {
    // Starts at the centre of the near box, which is left out, so the next box along the line is
    // the answer.
    const auto hit = Physics::Linecast({2, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), middle_wall);
    const auto from_face = Physics::Linecast({2.5f, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(from_face);
    EXPECT_EQ(from_face->game_object.get(), middle_wall) << "a start on the surface counts as in";
}

TEST_F(LinecastComponents, AHitAtTheEndPointIsNoObstruction) {
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1.5f, 0, 0})) << "ending on the near face";
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1.5f + 5e-5f, 0, 0})) << "within the tolerance";
    // The near face is at 1.5. An end 0.00005 beyond it still counts as ending on the face, while
    // 0.001 beyond it is a hit, so the tolerance lies between the two. A cast to a point on a
    // box's surface is thus not blocked by that box.
    const auto past = Physics::Linecast({0, 0, 0}, {1.5f + 1e-3f, 0, 0});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->game_object.get(), near_wall);
}

TEST_F(LinecastComponents, TheHitsZIsInterpolatedAlongTheCast) {
    // The face at x 1.5 is 15% of the way to x 10, so z is 15% of 10, which is 1.5. The distance
    // is the same share of the slanted length.
    const auto hit = Physics::Linecast({0, 0, 0}, {10, 0, 10});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->distance, 1.5f * std::sqrt(2.0f), 1e-4f) << "along the cast, in 3D";

    RaycastHit out;
    // The face at 1.5 is halfway to x 3, so z is halfway from -4 to 2, at -1.
    EXPECT_TRUE(Physics::Linecast({0, 0, -4}, {3, 0, 2}, out));
    EXPECT_NEAR(out.point.z, -1, 1e-4f);
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {10, 1, 0}, out)) << "passes above the walls";
}

TEST_F(LinecastComponents, ABoxFollowsRotationScaleAndCentre) {
    // A 4 x 1 box centred 1 to the right of its object; turned a quarter, it stands upright
    // from y -1 to y 3, half a unit either side of x 8.
    GameObject& post = scene->create_object("Post");
    post.transform().set_local_position({8, 0, 0});
    post.transform().set_local_rotation(Quat::from_z_degrees(90));
    post.transform().set_local_scale({2, 1, 1});
    BoxCollider& collider = post.add_component<BoxCollider>();
    // Scale applies to both size and centre: 2 x 2 gives a length of 4 and 0.5 x 2 an offset of 1.
    // The quarter turn points that offset up, so the box is centred at (8, 1).
    collider.size = {2, 1, 1};
    collider.center = {0.5f, 0, 0};
    frames(1);  // new sizes are taken up by the physics phase

    // Casts at 2.9 and 3.1 bracket the top edge at 3: one hits the side at x 7.5 and the other
    // passes over.
    const auto high = Physics::Linecast({7, 2.9f, 0}, {10, 2.9f, 0});
    ASSERT_TRUE(high);
    EXPECT_EQ(high->game_object.get(), &post);
    EXPECT_NEAR(high->point.x, 7.5f, 1e-4f);
    EXPECT_FALSE(Physics::Linecast({7, 3.1f, 0}, {10, 3.1f, 0}));
    const auto down = Physics::Linecast({8, 10, 0}, {8, -10, 0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, 3, 1e-4f);
}

TEST_F(LinecastComponents, ChangedSizesAndMovedObjectsShowAfterThePhysicsPhase) {
    // Three units wide around x 2, the box now runs from 0.5 to 3.5.
    near_wall->get_component<BoxCollider>()->size = {3, 1, 1};
    frames(1);
    auto hit = Physics::Linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0.5f, 1e-4f);

    near_wall->transform().set_local_position({-20, 0, 0});
    hit = Physics::Linecast({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(hit->game_object.get(), near_wall)
        << "not yet: the world is as the last phase left it";
    // Brings the moved transform into the world without running a frame; the near box is then far
    // to the left of the cast, and the middle one is met first.
    Physics::SyncTransforms();
    hit = Physics::Linecast({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), middle_wall);
}

TEST_F(LinecastComponents, AColliderWithNoSizeIsRefusedWithItsObjectNamed) {
    log::begin_capture();
    GameObject& flat = box("Flat", {0, 3}, {0, 1});
    // The object moves before each frame, so the collider has changed again each time, yet the
    // complaint may appear only once.
    for (int i = 0; i < 3; ++i) {
        flat.transform().set_local_position({0.1f * static_cast<float>(i), 3, 0});
        frames(1);
    }
    const std::string logged = log::end_capture();
    const std::string told = "BoxCollider on 'Flat': size (1, 1) at scale (0, 1) makes no box";
    ASSERT_NE(logged.find(told), std::string::npos) << logged;
    // Searches again from one character past the first match; finding nothing means the message
    // was not repeated.
    EXPECT_EQ(logged.find(told, logged.find(told) + 1), std::string::npos) << "once: " << logged;
    EXPECT_FALSE(Physics::Linecast({-5, 3, 0}, {5, 3, 0}));

    flat.transform().set_local_scale({1, 1, 1});
    frames(1);
    const auto hit = Physics::Linecast({-5, 3, 0}, {5, 3, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object.get(), &flat) << "a size restores it";
}

TEST_F(LinecastComponents, OverlapPointFindsTheTopmostCollider) {
    GameObject& front = box("Front", {2, 0}, {0.5f, 0.5f}, -1);
    EXPECT_EQ(Physics::OverlapPoint({2, 0}).get(), front.get_component<BoxCollider>())
        << "nearest the camera, which looks toward +z";
    // The front box reaches up to y 0.25 and the near one to 0.5, so at 0.4 the near box is alone
    // under the point.
    EXPECT_EQ(Physics::OverlapPoint({2, 0.4f}).get(), near_wall->get_component<BoxCollider>());
    EXPECT_EQ(Physics::OverlapPoint({2.5f, 0.5f}).get(), near_wall->get_component<BoxCollider>())
        << "a corner is inside";
    // x 3 lies in the gap between the near box, which ends at 2.5, and the middle one, which
    // begins at 3.5.
    EXPECT_FALSE(Physics::OverlapPoint({3, 0}));
    EXPECT_FALSE(Physics::OverlapPoint({2, 0}, LayerMask{1u << 5}));
}

TEST(LinecastWithoutAWorld, FindsNothing) {
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1, 0, 0})) << "no runtime";
    Runtime rt;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1, 0, 0})) << "no scene";
    EXPECT_FALSE(Physics::OverlapPoint({0, 0}));
}

}  // namespace
}  // namespace engine::physics_test
