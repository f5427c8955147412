#pragma once
// The inside of PhysicsWorld: the Box2D world, the slots behind our handles, the time kept for
// fixed steps and the contact queue.
#include "physics/contact_recorder.hpp"
#include "physics/physics_slots.hpp"
#include "physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

struct PhysicsWorld::Impl {
    explicit Impl(Vec2 gravity);

    BodySlot* body_slot(BodyId id, const char* action);
    const BodySlot* body_slot(BodyId id, const char* action) const;
    ShapeSlot* shape_slot(ShapeId id, const char* action);
    const ShapeSlot* shape_slot(ShapeId id, const char* action) const;
    BodyId body_id(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ShapeId shape_id(std::uint32_t slot) const { return {slot, shapes[slot].generation}; }

    b2Fixture* create_fixture(std::uint32_t shape_slot);
    /// Box2D reports the end of the fixture's contacts to the recorder from inside this.
    void destroy_fixture(ShapeSlot& shape);
    void release_shape_slot(std::uint32_t slot);

    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> free_bodies;
    std::size_t live_bodies = 0;
    std::vector<ShapeSlot> shapes;
    std::vector<std::uint32_t> free_shapes;
    std::size_t live_shapes = 0;

    float fixed_step = kDefaultFixedStep;
    int max_steps_per_frame = kDefaultMaxStepsPerFrame;
    double accumulator = 0;

    // Declared before the world: Box2D keeps pointers to them.
    ContactRecorder recorder;
    b2World world;
};

}  // namespace engine::physics
