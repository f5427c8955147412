// Installing physics into a runtime, registering its components, and the scene settings.
#include "engine/physics/physics_system.hpp"

#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"
#include "physics/components/scene_physics.hpp"
#include "physics/physics_system_service.hpp"

namespace engine {

void PhysicsSettings::describe(TypeBuilder<PhysicsSettings>& t) {
    t.setting("gravity", &PhysicsSettings::gravity);
    t.setting("fixedTimestep", &PhysicsSettings::fixedTimestep);
    t.setting("maxStepsPerFrame", &PhysicsSettings::maxStepsPerFrame);
}

void PhysicsSettings::OnEnable() {
    if (Scene* scene = game_object().scene())
        physics::ScenePhysics::ensure(*scene).use_settings(*this);
}

// Looks the scene's physics up with of rather than ensure, and does nothing when there is none, so
// disabling never has to create a world.
void PhysicsSettings::OnDisable() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->drop_settings(*this);
}

void install_physics(Runtime& rt) {
    // Without this check a second call would replace the service, losing the press being followed,
    // and add both hooks again, so each scene would step twice a frame.
    if (rt.service<physics::PhysicsSystem>() != nullptr) return;  // installed already
    rt.set_service(std::make_shared<physics::PhysicsSystem>());

    // Both hooks capture nothing and fetch the service from the runtime they are given on every
    // call, doing nothing when it has none.
    rt.hooks().physics.add([](Runtime& r) {
        if (auto* system = r.service<physics::PhysicsSystem>()) system->physics_phase(r);
    });
    rt.hooks().pointer.add([](Runtime& r) {
        if (auto* system = r.service<physics::PhysicsSystem>()) system->pointer_phase(r);
    });
}

// Fills the global registry, whereas install_physics sets up a single runtime.
void register_physics_components() {
    Registry& registry = Registry::global();
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<TouchDrag>("TouchDrag");
    registry.add<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
