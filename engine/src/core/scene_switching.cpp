// Scene switching: the old active scene torn down, the new one awoken; loads asked for during
// a frame finish at its end.
#include <algorithm>
#include <chrono>

#include "core/component_walk.hpp"
#include "core/running_sequence.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// Replaces the active scene; a null scene just removes the old one. The persistent scene is left
// alone.
void Runtime::activate_scene(std::unique_ptr<Scene> scene) {
    frame_components_.clear();
    if (active_scene_) {
        for (auto& r : active_scene_->roots()) teardown(*r);
        // teardown has marked the old scene's sequences as ended, so they are dropped before their
        // hosts are freed. Sequences of persistent objects carry on.
        std::erase_if(sequences_, [](auto& e) { return e->ended; });
        active_scene_.reset();
        scenes_.active_ = nullptr;
    }
    // Objects destroyed during the old scene's OnDestroy may be queued: they are gone now.
    std::erase_if(destroy_objects_, [](auto& r) { return !r; });
    // Requests whose targets still live, such as persistent objects, stay queued.
    std::erase_if(destroy_components_, [](auto& r) { return !r; });

    active_scene_ = std::move(scene);
    GameObject::note_structure_change();
    if (!active_scene_) return;
    // Set before awaken, so that Awake and OnEnable already see the new scene as the active one.
    scenes_.active_ = active_scene_.get();
    active_scene_->running_ = true;

    // Awake for every object of the scene first, then OnEnable, both in hierarchy order.
    std::vector<Component*> all;
    for (auto& r : active_scene_->roots()) detail::collect_shown(*r, all);
    awaken(all);
}

void Runtime::finish_scene_load() {
    if (!scenes_.pending_) return;
    auto& p = *scenes_.pending_;
    if (p.progress && time_.frame_count() < p.ready_frame) {
        using namespace std::chrono_literals;
        // 0.9 means that the read is over and only the switch remains; 1.0 is set after
        // activation.
        if (p.source.wait_for(0s) == std::future_status::ready) p.progress->progress_ = 0.9f;
        return;
    }

    // Taken out of pending_ before anything is built or awoken, so a load requested by a hook of
    // either scene is kept for a later call. The reference p must not be used from here on.
    SceneManager::Pending pending = std::move(*scenes_.pending_);
    scenes_.pending_.reset();
    // Blocks if a background read is still going once ready_frame is reached; for a blocking load
    // the value is already there.
    const SceneSource source = pending.source.get();
    std::string error = source.error;
    std::unique_ptr<Scene> scene;
    if (error.empty()) {
        if (!scenes_.builder_)
            error = "no scene builder is installed";
        else
            scene = scenes_.builder_(pending.entry, pending.build_index, source, error);
    }
    // On failure the old scene stays active, and a watched load is marked both done and failed.
    if (!scene) {
        log::error("cannot load scene \"{}\": {}", pending.entry.name, error);
        if (pending.progress) {
            pending.progress->done_ = true;
            pending.progress->failed_ = true;
        }
        return;
    }
    activate_scene(std::move(scene));
    // Marked done only after the new scene's Awake and OnEnable hooks have run.
    if (pending.progress) {
        pending.progress->progress_ = 1.0f;
        pending.progress->done_ = true;
    }
}

// Reads, builds and activates within the call, without touching pending_. On false the current
// scene is unchanged. It must not be called from a hook of the active scene, whose objects are
// freed before it returns.
bool Runtime::load_scene_now(const SceneEntry& entry, int build_index, std::string& error) {
    if (!scenes_.reader_ || !scenes_.builder_) {
        error = "no scene loader is installed";
        return false;
    }
    SceneSource source;
    try {
        source = scenes_.reader_(entry);
    } catch (const std::exception& e) {
        source.error = e.what();
    }
    if (!source.error.empty()) {
        error = source.error;
        return false;
    }
    auto scene = scenes_.builder_(entry, build_index, source, error);
    if (!scene) return false;
    activate_scene(std::move(scene));
    return true;
}

}  // namespace engine
