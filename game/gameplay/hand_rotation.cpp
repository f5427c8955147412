#include "gameplay/hand_rotation.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/math/quat.hpp"
#include "engine/render/camera.hpp"

namespace game {
namespace {

// A pointer this close to the object (depth included) gives no direction: angle 0.
constexpr float kMinPointerDistance = 0.00001f;
constexpr float kDegreesPerRadian = 57.29577951308232f;

}  // namespace

void HandRotation::describe(engine::TypeBuilder<HandRotation>& t) {
    t.state("hit", &HandRotation::hit);
    t.setting("planecollider", &HandRotation::planecollider);
    t.state("ray", &HandRotation::ray);
    t.setting("X", &HandRotation::X);
    t.setting("Y", &HandRotation::Y);
    t.setting("Z", &HandRotation::Z);
}

void HandRotation::Start() {
    engine::input().set_simulate_mouse_with_touches(true);
}

void HandRotation::Update() {
    const engine::Input& in = engine::input();
    if (!in.pointer_held()) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 pointer = camera->ScreenToWorldPoint(engine::Vec3(in.pointer_position(), 0));
    const engine::Vec3 origin = transform().position();
    // The depth term is the object's own: the pointer is taken to lie on z = 0.
    const engine::Vec3 v{pointer.x - origin.x, pointer.y - origin.y, -origin.z};
    const float angle =
        v.length() > kMinPointerDistance ? std::atan2(v.y, v.x) * kDegreesPerRadian : 0.0f;
    transform().set_rotation(engine::Quat::from_z_degrees(angle));
}

}  // namespace game
