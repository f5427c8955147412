#include "gameplay/rotate_body.hpp"

#include <cmath>

#include <engine/core/runtime.hpp>

namespace game {

void RotateBody::describe(engine::TypeBuilder<RotateBody>& t) {
    t.setting("Speed", &RotateBody::Speed);
    t.setting("X", &RotateBody::X);
    t.setting("Y", &RotateBody::Y);
    t.setting("Z", &RotateBody::Z);
}

void RotateBody::Update() {
    const float step = engine::time().delta_time() * Speed;
    // The turn comes after the current rotation, so it is about the object's own axes.
    engine::Quat q =
        transform().local_rotation() * engine::Quat::from_euler({X * step, Y * step, Z * step});
    // Renormalised: thousands of small turns would otherwise drift off a unit quaternion.
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (norm > 0.0f) q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    transform().set_local_rotation(q);
}

}  // namespace game
