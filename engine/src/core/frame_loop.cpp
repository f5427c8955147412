// The frame loop: the order of one frame, written once as a table that run_frame walks. The
// table is documented in docs/architecture.md ("One frame") and tested whole in
// tests/engine/core/frame_order_test.cpp.
#include <array>

#include "core/component_walk.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"

namespace engine {
namespace {

/// Component::is_active_and_enabled, inline: the frame asks it of every component three times.
bool runs(const Component& c) {
    return c.enabled() && c.game_object().active_in_hierarchy();
}

}  // namespace

std::span<const FrameStep> Runtime::frame_order() {
    static constexpr std::array<FrameStep, 13> kOrder{{
        {"dispatch", &Runtime::step_dispatch},
        {"input", &Runtime::step_input},
        {"time", &Runtime::step_time},
        {"start", &Runtime::step_start},
        {"physics", &Runtime::step_physics},
        {"pointer", &Runtime::step_pointer},
        {"update", &Runtime::step_update},
        {"sequences", &Runtime::step_sequences},
        {"late", &Runtime::step_late},
        {"render", &Runtime::step_render},
        {"destroy", &Runtime::step_destroy},
        {"flush store", &Runtime::step_flush_store},
        {"switch scene", &Runtime::step_switch_scene},
    }};
    return kOrder;
}

void Runtime::run_frame(float unscaled_dt) {
    run_frame(unscaled_dt, frame_order());
}

void Runtime::run_frame(float unscaled_dt, std::span<const FrameStep> order) {
    frame_dt_ = unscaled_dt;
    frame_components_.clear();
    for (const FrameStep& step : order) (this->*step.run)();
    frame_components_.clear();
}

// Work posted from other threads (service callbacks) joins the main loop here.
void Runtime::step_dispatch() {
    dispatcher_.run_pending();
}

void Runtime::step_input() {
    input_.begin_frame();
    hooks_.input(*this);
}

void Runtime::step_time() {
    time_.advance(frame_dt_);
    scenes_.frame_ = time_.frame_count();
    hooks_.after_time(*this);
}

// The components that run this frame are those shown now; objects made later in the frame
// start in the next one. One destroyed before its first frame never starts.
void Runtime::step_start() {
    collect_components(frame_components_);
    for (Component* c : frame_components_) {
        if (c->started_ || !runs(*c) || detail::going(*c)) continue;
        c->started_ = true;
        guarded(c, "Start", [c] { c->Start(); });
    }
}

void Runtime::step_physics() {
    hooks_.physics(*this);
}

void Runtime::step_pointer() {
    hooks_.pointer(*this);
}

void Runtime::step_update() {
    for (Component* c : frame_components_) {
        if (!runs(*c)) continue;
        if (!c->started_) {  // shown after the start step of this frame
            if (detail::going(*c)) continue;
            c->started_ = true;
            if (!guarded(c, "Start", [c] { c->Start(); })) continue;
        }
        if (!c->type_ || c->type_->has_update) guarded(c, "Update", [c] { c->Update(); });
    }
}

void Runtime::step_sequences() {
    resume_sequences();
}

void Runtime::step_late() {
    for (Component* c : frame_components_)
        if ((!c->type_ || c->type_->has_late_update) && c->started_ && runs(*c))
            guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
}

void Runtime::step_render() {
    hooks_.render(*this);
}

void Runtime::step_destroy() {
    frame_components_.clear();
    flush_destroyed();
}

// What the frame wrote reaches the file before the next frame begins, so a killed game
// loses at most the frame it was in.
void Runtime::step_flush_store() {
    if (prefs_) prefs_->flush_if_written();
}

void Runtime::step_switch_scene() {
    frame_components_.clear();
    finish_scene_load();
}

void Runtime::collect_components(std::vector<Component*>& out) {
    // The trees rarely change from one frame to the next: the last walk is kept and used again
    // while nothing was made, destroyed, moved, attached, shown or hidden since.
    ShownComponents& cache = shown_components_;
    const std::uint64_t stamp = GameObject::structure_changes();
    if (!cache.valid || cache.stamp != stamp || cache.persistent != persistent_scene_.get() ||
        cache.active != active_scene_.get()) {
        cache.list.clear();
        if (persistent_scene_)
            for (auto& r : persistent_scene_->roots()) detail::collect_shown(*r, cache.list);
        if (active_scene_)
            for (auto& r : active_scene_->roots()) detail::collect_shown(*r, cache.list);
        cache.valid = true;
        cache.stamp = stamp;
        cache.persistent = persistent_scene_.get();
        cache.active = active_scene_.get();
    }
    out.assign(cache.list.begin(), cache.list.end());
}

}  // namespace engine
