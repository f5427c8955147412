/*
 * Turns load requests into a single pending load that holds a future of what the reader returns.
 * No scene is switched here: Runtime::finish_scene_load later takes pending_, builds the scene and
 * activates it. Blocking loads read before they return and store a future that is already filled,
 * while background loads return an AsyncLoad to watch. Standard exceptions from the reader become
 * error text in the SceneSource.
 */
#include "engine/core/scene_manager.hpp"

#include "core/background_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// The first entry wins if a name occurs twice; -1 means not found.
int SceneManager::build_index_of(const std::string& name) const {
    for (std::size_t i = 0; i < build_order_.size(); ++i)
        if (build_order_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::active_name() const {
    return active_ ? active_->name() : std::string();
}
int SceneManager::active_build_index() const {
    return active_ ? active_->build_index() : -1;
}

std::optional<SceneManager::Pending> SceneManager::make_pending(int build_index, bool background) {
    // With three scenes the valid indices are 0 to 2; anything else is logged and gives no pending
    // load.
    if (build_index < 0 || build_index >= scene_count()) {
        log::error("cannot load scene {}: the build order has {} scenes", build_index,
                   scene_count());
        return std::nullopt;
    }
    Pending p;
    p.entry = build_order_[static_cast<std::size_t>(build_index)];
    p.build_index = build_index;
    SceneReader reader = reader_;
    SceneEntry entry = p.entry;
    // The reader and entry are captured by value, so a background read does not depend on p or on
    // the manager's own members.
    auto read = [reader, entry]() -> SceneSource {
        if (!reader) return {nullptr, "no scene reader is installed"};
        try {
            return reader(entry);
        } catch (const std::exception& e) {
            return {nullptr, e.what()};
        }
    };
    if (background) {
        p.progress = std::make_shared<AsyncLoad>();
        p.source = read_in_background(read);
        // Requested in frame 10, a background load is finished in frame 11 at the earliest, even
        // if its read is over sooner.
        p.ready_frame = frame_ + 1;
    } else {
        std::promise<SceneSource> done;
        done.set_value(read());
        p.source = done.get_future().share();
    }
    return p;
}

void SceneManager::request(std::optional<Pending> p) {
    // A request that failed its checks leaves an earlier pending load in place.
    if (!p) return;
    // The newest request wins; an older background load's progress never completes.
    pending_ = std::move(p);
}

void SceneManager::load(const std::string& name) {
    const int idx = build_index_of(name);
    if (idx < 0) {
        log::error("cannot load scene \"{}\": it is not in the build order", name);
        return;
    }
    load(idx);
}

void SceneManager::load(int build_index) {
    request(make_pending(build_index, false));
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    const int idx = build_index_of(name);
    if (idx < 0) {
        log::error("cannot load scene \"{}\": it is not in the build order", name);
        return std::make_shared<AsyncLoad>();
    }
    return load_async(idx);
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(int build_index) {
    auto p = make_pending(build_index, true);
    if (!p) return std::make_shared<AsyncLoad>();
    // Copied out first, because request takes p over.
    auto progress = p->progress;
    request(std::move(p));
    return progress;
}

// Bypasses the build order: name and index are stored as given, without a check. The file is read
// at once, but the switch still waits for finish_scene_load.
void SceneManager::load_file(const std::string& file, const std::string& name, int build_index) {
    Pending p;
    p.entry = {name, file};
    p.build_index = build_index;
    std::promise<SceneSource> done;
    try {
        done.set_value(reader_ ? reader_(p.entry)
                               : SceneSource{nullptr, "no scene reader is installed"});
    } catch (const std::exception& e) {
        done.set_value({nullptr, e.what()});
    }
    p.source = done.get_future().share();
    request(std::move(p));
}

}  // namespace engine
