/*
 * Ties a rigidbody to the body that stands for it in its scene's physics world. Settings are
 * mended in Awake, enabling adds the body, and disabling or destroying removes it. Velocity and
 * position are asked of that world and have fallbacks for when there is no body.
 */
#include "engine/physics/rigidbody.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine {

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.setting("isKinematic", &Rigidbody::isKinematic);
    t.setting("freezePositionZ", &Rigidbody::freezePositionZ);
    t.setting("gravityScale", &Rigidbody::gravityScale);
    t.setting("linearDamping", &Rigidbody::linearDamping);
    t.state("velocity", &Rigidbody::velocity);
    t.operation("SetKinematic", &Rigidbody::SetKinematic);
}

// add_body copies both numbers into the body it makes, so they have to be usable before the
// component is enabled.
void Rigidbody::Awake() {
    // The world refuses such a body outright; a usable default keeps the object in play.
    if (!std::isfinite(gravityScale)) {
        log::error("Rigidbody on '{}': gravityScale {} refused: it must be finite; 1 used",
                   game_object().path(), gravityScale);
        gravityScale = 1;
    }
    if (!std::isfinite(linearDamping) || linearDamping < 0) {
        log::error(
            "Rigidbody on '{}': linearDamping {} refused: it must be finite and not "
            "negative; 0 used",
            game_object().path(), linearDamping);
        linearDamping = 0;
    }
}

void Rigidbody::OnEnable() {
    if (Scene* scene = game_object().scene()) physics::ScenePhysics::ensure(*scene).add_body(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_body(*this);
}

// Has no effect if OnDisable already took the body out, since remove_body ignores an unknown
// rigidbody.
void Rigidbody::OnDestroy() {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->remove_body(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Stored first because apply_body_type compares this field with the body's current type.
    // Without a body the field is still kept, and add_body reads it later.
    isKinematic = kinematic;
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->apply_body_type(*this);
}

// Zero when there is no world or no body, and also for a kinematic body.
Vec2 Rigidbody::velocity() const {
    const auto* physics = physics::ScenePhysics::of(*this);
    return physics != nullptr ? physics->velocity(*this) : Vec2{};
}

void Rigidbody::set_velocity(Vec2 v) {
    if (auto* physics = physics::ScenePhysics::of(*this)) physics->set_velocity(*this, v);
}

Vec2 Rigidbody::position() const {
    if (const auto* physics = physics::ScenePhysics::of(*this))
        if (const auto at = physics->body_position(*this)) return *at;
    return transform().position().xy();
}

}  // namespace engine
