#pragma once
// Where a collider's box lies on its body: its world size and its centre and angle in the
// body's frame, from the collider's size and centre in its object's local space.
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace engine::physics {

struct BoxGeometry {
    Vec2 size;
    Vec2 centre;
    float angle = 0;  // radians

    /// Equal up to float noise: a body pulled back into its transform reads its children's
    /// boxes a rounding off, which must not reshape them every frame.
    bool near(const BoxGeometry& other) const;
};

/// Radians about z of a rotation that turns about z.
float z_radians(Quat rotation);

/// The box of `collider` on a body placed at `body_object`'s world position and angle.
BoxGeometry box_geometry(const BoxCollider& collider, const GameObject& body_object);

}  // namespace engine::physics
