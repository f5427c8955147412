#pragma once
// The physics module's run-wide state, kept as a Runtime service: the press that picking is
// following. The worlds themselves live with their scenes (ScenePhysics).
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "physics/components/scene_physics.hpp"

#include <vector>

namespace engine {
class Runtime;
}

namespace engine::physics {

class PhysicsSystem {
  public:
    /// Steps every running scene's world and delivers the contacts.
    void physics_phase(Runtime& rt);
    /// OnMouseDown / OnMouseDrag / OnMouseUp on the object whose collider is under the pointer.
    void pointer_phase(Runtime& rt);

  private:
    Ref<GameObject> pressed_;
    std::vector<ContactNote> delivering_;  // the contacts being delivered, reused
};

}  // namespace engine::physics
