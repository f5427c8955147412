/*
 * Connects a component to its owner and the runtime: lookups are passed to the owner, sequences to
 * the current Runtime, and set_enabled calls the hooks when the component is shown in a running
 * scene.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// A component that goes leaves the lists of components a frame runs.
Component::~Component() {
    // Without this the frame loop could reuse its kept list with a pointer to this component.
    GameObject::note_structure_change();
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->scene() || !owner_->scene()->running() || !Runtime::has_current())
        return;
    if (!owner_->active_in_hierarchy()) return;
    // enable_notified_ pairs the hooks: OnDisable follows only an OnEnable, and neither comes
    // twice running.
    if (enabled && !enable_notified_) {
        enable_notified_ = true;
        Runtime::guarded(this, "OnEnable", [&] { OnEnable(); });
    } else if (!enabled && enable_notified_) {
        enable_notified_ = false;
        Runtime::guarded(this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Component::is_active_and_enabled() const {
    return enabled_ && owner_ && owner_->active_in_hierarchy();
}

std::string_view Component::type_name() const {
    return type_ ? std::string_view(type_->name) : std::string_view("Component");
}

void Component::start_sequence(Sequence s) {
    Runtime::current().start_sequence(*this, std::move(s));
}

}  // namespace engine
