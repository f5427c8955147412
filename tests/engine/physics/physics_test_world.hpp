#pragma once
// Small helpers shared by the physics tests: a zero-gravity world and one-line box bodies.
#include "physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace engine::physics::testing {

struct BoxBody {
    BodyId body;
    ShapeId shape;
};

class PhysicsTest : public ::testing::Test {
  protected:
    /// A body holding one box centred on it.
    BoxBody add_box_body(BodyType type, Vec2 centre, Vec2 size, std::uint64_t user, float angle = 0,
                         std::uint32_t category_bits = 1) {
        BodyDef body_def;
        body_def.type = type;
        body_def.position = centre;
        body_def.angle = angle;
        body_def.user = user;
        const BodyId body = world.create_body(body_def);
        BoxShapeDef box;
        box.size = size;
        box.user = user;
        box.category_bits = category_bits;
        return {body, world.add_box(body, box)};
    }

    BoxBody add_wall(Vec2 centre, Vec2 size, std::uint64_t user, float angle = 0,
                     std::uint32_t category_bits = 1) {
        return add_box_body(BodyType::static_body, centre, size, user, angle, category_bits);
    }

    PhysicsWorld world{Vec2{0, 0}};
};

}  // namespace engine::physics::testing
