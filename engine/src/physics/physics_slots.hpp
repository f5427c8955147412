#pragma once
// The slots behind BodyId and ShapeId. Box2D bodies and fixtures keep their slot index in their
// user data, so callbacks and casts find our settings without a search.
#include "physics/physics_types.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

struct BodySlot {
    b2Body* body = nullptr;  // null while the slot is free
    std::uint32_t generation = 0;
    std::uint64_t user = 0;
    std::vector<std::uint32_t> shapes;
};

struct ShapeSlot {
    bool alive = false;
    std::uint32_t generation = 0;
    std::uint32_t body_slot = kInvalidSlot;
    BoxShapeDef def;
    b2Fixture* fixture = nullptr;  // null while disabled
    // The box in its body's frame, precomputed for casts.
    double local_cos = 1, local_sin = 0;
};

}  // namespace engine::physics
