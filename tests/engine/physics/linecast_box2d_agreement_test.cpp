// Away from grazes, seams and the end tolerance, our line cast must find what Box2D's own ray
// cast finds in the same boxes: same shape, same point within the skin.
#include "physics/physics_world.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine::physics {
namespace {

struct ClosestBox2dHit final : b2RayCastCallback {
    bool hit = false;
    float fraction = 0;
    std::uintptr_t user = 0;
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float at) override {
        hit = true;
        fraction = at;
        user = fixture->GetUserData().pointer;
        return at;
    }
};

TEST(LinecastBox2dAgreementTest, RandomCastsInARandomMazeMatchBox2d) {
    PhysicsWorld ours{Vec2{}};
    b2World raw(b2Vec2(0, 0));
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> coordinate(-20, 20), size(0.2f, 4), angle(-3, 3);
    for (int i = 1; i <= 60; ++i) {
        const Vec2 centre{coordinate(rng), coordinate(rng)}, extent{size(rng), size(rng)};
        const float turn = i % 3 == 0 ? angle(rng) : 0.0f;
        BodyDef def;
        def.position = centre;
        def.angle = turn;
        BoxShapeDef box;
        box.size = extent;
        box.user = static_cast<std::uint64_t>(i);
        ours.add_box(ours.create_body(def), box);

        b2BodyDef raw_def;
        raw_def.position.Set(centre.x, centre.y);
        raw_def.angle = turn;
        b2PolygonShape raw_box;
        raw_box.SetAsBox(extent.x / 2, extent.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &raw_box;
        fixture.userData.pointer = static_cast<std::uintptr_t>(i);
        raw.CreateBody(&raw_def)->CreateFixture(&fixture);
    }

    int compared = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vec2 from{coordinate(rng), coordinate(rng)}, to{coordinate(rng), coordinate(rng)};
        const float length = (to - from).length();
        ClosestBox2dHit expected;
        raw.RayCast(&expected, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
        const auto hit = ours.linecast(from, to);
        // Near the end point the tolerance decides; skip those.
        const bool expected_near_end = expected.hit && (1 - expected.fraction) * length < 1e-3f;
        const bool ours_near_end = hit && (1 - hit->fraction) * length < 1e-3f;
        if (expected_near_end || ours_near_end) continue;
        ++compared;
        ASSERT_EQ(hit.has_value(), expected.hit) << "cast " << i;
        if (!hit) continue;
        EXPECT_EQ(hit->shape_user, expected.user) << "cast " << i;
        // Our boxes are grown by the skin: at a slant the line meets them earlier along itself.
        const Vec2 direction = (to - from) / length;
        const float slant = std::abs(direction.x * hit->normal.x + direction.y * hit->normal.y);
        EXPECT_NEAR(hit->fraction * length, expected.fraction * length,
                    kLinecastSkin / slant + 1e-4f)
            << "cast " << i;
    }
    EXPECT_GT(compared, 2900);
}

}  // namespace
}  // namespace engine::physics
