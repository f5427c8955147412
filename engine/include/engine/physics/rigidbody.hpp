#pragma once
// A physics body for its object: kinematic (moved only by code, pushed by nothing) or dynamic
// (moved by velocity and stopped by colliders). Switchable at any time. The object's transform
// is pushed to the body before each step and pulled back after it. Destroying the component
// removes the body; the object's colliders then become static.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Rigidbody : public Component {
  public:
    /// Scene setting: the type the body starts with.
    bool isKinematic = false;
    /// The game plays in the x-y plane, so this is always in effect; kept as a scene setting.
    bool freezePositionZ = true;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;

    static void describe(TypeBuilder<Rigidbody>& t);

    /// Switches between kinematic and dynamic; contacts restart (ongoing ones end at once).
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }

    /// World units per second, in the plane. A kinematic body, or one of an inactive object,
    /// has none: it reads zero and setting it does nothing.
    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    /// Where the body is in the world right now (between the fixed steps of a frame it is ahead
    /// of the transform); the object's position when it has no body.
    Vec2 position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
