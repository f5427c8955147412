// Point queries: Box2D's tree finds the boxes whose bounds hold the point, and each is then
// tested exactly, edges included, so a point on a box's edge is inside it.
#include "engine/core/log.hpp"
#include "physics/physics_world.hpp"
#include "physics/physics_world_impl.hpp"
#include "physics/world_box.hpp"

#include <algorithm>
#include <cmath>

namespace engine::physics {

// Gives the shapes on the masked layers that hold the point, in ascending slot order; a point that
// is not finite is logged and gives an empty list.
std::vector<ShapeId> PhysicsWorld::overlap_point(Vec2 point, std::uint32_t mask) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        log::error("physics: point query at ({}, {}) refused: the point must be finite", point.x,
                   point.y);
        return {};
    }
    struct Collect final : b2QueryCallback {
        const std::vector<ShapeSlot>& shapes;
        Vec2 point;
        std::uint32_t mask;
        std::vector<std::uint32_t> slots;

        Collect(const std::vector<ShapeSlot>& s, Vec2 p, std::uint32_t m)
            : shapes(s), point(p), mask(m) {}

        bool ReportFixture(b2Fixture* fixture) override {
            const auto slot = static_cast<std::uint32_t>(fixture->GetUserData().pointer);
            const ShapeSlot& shape = shapes[slot];
            // Returning true keeps the query going, so a filtered shape does not hide the ones
            // after it. Mask 5 (layers 0 and 2) skips category 2 (layer 1), as 2 & 5 is 0.
            if ((shape.def.category_bits & mask) == 0) return true;
            // No skin here, unlike in line casts: the tree's bounds are only a coarse filter, and
            // the real box decides.
            const OrientedBox box = world_box(shape, fixture->GetBody()->GetTransform(), 0);
            if (box_contains(box, point.x, point.y)) slots.push_back(slot);
            return true;
        }
    } collect(impl_->shapes, point, mask);

    b2AABB around;
    around.lowerBound.Set(point.x, point.y);
    around.upperBound.Set(point.x, point.y);
    impl_->world.QueryAABB(&collect, around);
    // The tree reports fixtures in an order of its own; sorting by slot makes the result
    // independent of it.
    std::sort(collect.slots.begin(), collect.slots.end());

    std::vector<ShapeId> found;
    found.reserve(collect.slots.size());
    for (std::uint32_t slot : collect.slots) found.push_back(impl_->shape_id(slot));
    return found;
}

}  // namespace engine::physics
