#include "engine/physics/touch_drag.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine {
namespace {

/// The pointer in world units, through the main camera; none without one. `at_press`: where it
/// went down rather than where it is now.
std::optional<Vec2> pointer_world_point(bool at_press = false) {
    if (!Runtime::has_current()) return std::nullopt;
    const Camera* camera = Camera::main();
    if (camera == nullptr) return std::nullopt;
    const Input& input = Runtime::current().input();
    const Vec2 screen = at_press ? input.pointer_press_position() : input.pointer_position();
    return camera->ScreenToWorldPoint(Vec3(screen, 0)).xy();
}

}  // namespace

void TouchDrag::describe(TypeBuilder<TouchDrag>& t) {
    t.setting("followRate", &TouchDrag::followRate);
    t.setting("maxSpeed", &TouchDrag::maxSpeed);
    t.state("dragging", &TouchDrag::is_dragging);
}

void TouchDrag::OnMouseDown() {
    if (game_object().get_component<Rigidbody>() == nullptr) {
        log::error("TouchDrag on '{}': the object has no Rigidbody to drag", game_object().path());
        return;
    }
    // The offset is taken where the finger went down, so a finger that has already moved on
    // pulls the hand after it.
    const auto pointer = pointer_world_point(true);
    Scene* scene = game_object().scene();
    if (!pointer || scene == nullptr) return;
    grab_offset_ = *pointer - transform().position().xy();
    dragging_ = true;
    physics::ScenePhysics::ensure(*scene).add_drag(*this);
}

void TouchDrag::OnMouseUp() {
    stop_dragging();
}

void TouchDrag::OnDisable() {
    stop_dragging();
}

void TouchDrag::stop_dragging() {
    if (!dragging_) return;
    dragging_ = false;
    if (Rigidbody* body = game_object().get_component<Rigidbody>()) body->set_velocity({0, 0});
}

void TouchDrag::apply_drag(float step_dt) {
    if (!dragging_) return;
    if (!Runtime::has_current() || !Runtime::current().input().pointer_held()) {
        stop_dragging();  // the release was not seen by this object (it was hidden, say)
        return;
    }
    Rigidbody* body = game_object().get_component<Rigidbody>();
    const auto goal = target();
    if (body == nullptr || body->IsKinematic() || !goal || !(step_dt > 0)) return;

    const Vec2 gap = *goal - body->position();
    const float distance = gap.length();
    if (distance == 0) {
        body->set_velocity({0, 0});
        return;
    }
    // The slowest of: closing at followRate, the speed limit, and landing exactly on the
    // point within this step.
    const float speed =
        std::max(0.0f, std::min({distance * followRate, maxSpeed, distance / step_dt}));
    body->set_velocity(gap * (speed / distance));
}

std::optional<Vec2> TouchDrag::target() const {
    if (!dragging_) return std::nullopt;
    const auto pointer = pointer_world_point();
    if (!pointer) return std::nullopt;
    return *pointer - grab_offset_;
}

}  // namespace engine
