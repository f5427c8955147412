#pragma once
// Plugs physics into the frame: each scene gets a world (gravity from its PhysicsSettings
// component, none by default), stepped at a fixed rate in the physics phase; contacts are
// delivered after the step; the pointer phase picks the collider under the pointer for
// OnMouseDown / OnMouseDrag / OnMouseUp through the main camera.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Runtime;

/// Scene setting on any object of a scene: that scene's world.
class PhysicsSettings : public Component {
  public:
    Vec2 gravity{0, 0};
    float fixedTimestep = 1.0f / 60.0f;
    int maxStepsPerFrame = 4;
    static void describe(TypeBuilder<PhysicsSettings>& t);

    /// The scene's world follows these settings while this is enabled; defaults otherwise.
    void OnEnable() override;
    void OnDisable() override;
};

void install_physics(Runtime& rt);
void register_physics_components();

}  // namespace engine
