/*
 * Exposes the box settings and joins the collider to its scene's physics world. Enabling creates
 * that world if needed, while disabling and destroying act only on one that exists.
 */
#include "engine/physics/box_collider.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.setting("size", &BoxCollider::size);
    t.setting("center", &BoxCollider::center);
    t.setting("isTrigger", &BoxCollider::isTrigger);
    t.state("enabled", [](const BoxCollider& c) { return c.enabled(); });
}

void BoxCollider::OnEnable() {
    if (Scene* scene = game_object().scene())
        physics::ScenePhysics::ensure(*scene).add_collider(*this);
}

void BoxCollider::OnDisable() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_collider(*this);
}

// After a disable this finds nothing, as remove_collider ignores a collider it does not hold.
void BoxCollider::OnDestroy() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_collider(*this);
}

}  // namespace engine
