#include "gameplay/ui_rotator.hpp"

#include <cmath>

#include <engine/core/runtime.hpp>

namespace game {

void UIRotator::describe(engine::TypeBuilder<UIRotator>& t) {
    t.setting("rotationSpeed", &UIRotator::rotationSpeed);
}

void UIRotator::Update() {
    engine::Quat q = transform().local_rotation() *
                     engine::Quat::from_z_degrees(rotationSpeed * engine::time().delta_time());
    // Renormalised: thousands of small turns would otherwise drift off a unit quaternion.
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (norm > 0.0f) q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    transform().set_local_rotation(q);
}

}  // namespace game
