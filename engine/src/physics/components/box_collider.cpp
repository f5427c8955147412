#include "engine/physics/box_collider.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "physics/components/report_key.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
    t.field("center", &BoxCollider::center);
    t.field("isTrigger", &BoxCollider::isTrigger);
}

void BoxCollider::OnEnable() {
    if (Scene* scene = game_object().scene())
        physics::ScenePhysics::ensure(*scene).add_collider(*this);
}

void BoxCollider::OnDisable() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_collider(*this);
}

void BoxCollider::OnDestroy() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_collider(*this);
}

void BoxCollider::report(nlohmann::json& out) const {
    out["boxColliders"][physics::report_key(*this)] = {{"enabled", enabled()},
                                                       {"size", {size.x, size.y, size.z}},
                                                       {"center", {center.x, center.y, center.z}}};
}

}  // namespace engine
