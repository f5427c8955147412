// The frame loop and the lifecycle of objects and components. The order of one frame is
// documented in docs/architecture.md and tested in tests/engine/core/frame_order_test.cpp.
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/block_pool.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"

namespace engine {
namespace {
Runtime* g_current = nullptr;

// Waits resume at the first frame whose clock is within this of the target, so that a wait
// of 0.1 s given as a float is over after six frames of 1/60 s.
constexpr double kWaitTolerance = 1e-6;

void collect_tree(GameObject& o, std::vector<Component*>& out) {
    if (!o.active_in_hierarchy()) return;
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) collect_tree(*ch, out);
}

void collect_all(GameObject& o, std::vector<Component*>& out) {
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) collect_all(*ch, out);
}
}  // namespace

namespace detail {
double game_clock() {
    return g_current ? g_current->time().time() : 0.0;
}
double real_clock() {
    return g_current ? g_current->time().realtime() : 0.0;
}
std::uint64_t frame_counter() {
    return g_current ? g_current->time().frame_count() : 0;
}
}  // namespace detail

struct Runtime::RunningSequence {
    static void* operator new(std::size_t bytes) { return block_pool::allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept {
        block_pool::release(p, bytes);
    }

    Ref<Component> host;
    const Component* host_identity;
    Sequence sequence;
    bool ended = false;
    bool running = false;
};

Runtime::Runtime(std::uint64_t seed) : random_(std::make_unique<Random>(seed)) {
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Scenes go down with their hooks, while this runtime is still current.
    sequences_.clear();
    if (active_scene_) {
        for (auto& r : active_scene_->roots()) teardown(*r);
        sequences_.clear();
        active_scene_.reset();
    }
    if (persistent_scene_) {
        for (auto& r : persistent_scene_->roots()) teardown(*r);
        sequences_.clear();
        persistent_scene_.reset();
    }
    prefs_.reset();
    services_.clear();
    g_current = previous_;
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no engine runtime is running");
    return *g_current;
}

bool Runtime::has_current() {
    return g_current != nullptr;
}

Prefs& Runtime::prefs() {
    if (!prefs_) prefs_ = Prefs::in_memory();
    return *prefs_;
}

void Runtime::set_prefs(std::unique_ptr<Prefs> prefs) {
    prefs_ = std::move(prefs);
}

Scene& Runtime::persistent_scene() {
    if (!persistent_scene_) {
        persistent_scene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        persistent_scene_->running_ = true;
    }
    return *persistent_scene_;
}

Runtime::RunningScenes Runtime::running_scenes() {
    RunningScenes out;
    if (persistent_scene_) out.add(persistent_scene_.get());
    if (active_scene_) out.add(active_scene_.get());
    return out;
}

bool Runtime::guarded(const Component* who, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        if (who)
            log::error("{} on '{}': {} failed: {}", who->type_name(), who->game_object().path(),
                       hook, e.what());
        else
            log::error("{} failed: {}", hook, e.what());
    } catch (...) {
        if (who)
            log::error("{} on '{}': {} failed with an unknown error", who->type_name(),
                       who->game_object().path(), hook);
        else
            log::error("{} failed with an unknown error", hook);
    }
    return false;
}

// ---- lifecycle ----------------------------------------------------------------------------

void Runtime::awaken_tree(GameObject& root) {
    std::vector<Component*> list;
    collect_tree(root, list);
    for (Component* c : list) {
        if (c->awoken_ || !c->game_object().active_in_hierarchy()) continue;
        c->awoken_ = true;
        guarded(c, "Awake", [c] { c->Awake(); });
    }
    for (Component* c : list) {
        if (!c->enabled_ || c->enable_notified_ || !c->awoken_ ||
            !c->game_object().active_in_hierarchy())
            continue;
        c->enable_notified_ = true;
        guarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void Runtime::on_component_attached(Component& c) {
    if (!c.game_object().active_in_hierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(&c, "Awake", [&c] { c.Awake(); });
    }
    if (c.enabled_ && !c.enable_notified_ && c.game_object().active_in_hierarchy()) {
        c.enable_notified_ = true;
        guarded(&c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Runtime::on_activation_changed(GameObject& object, bool now_active) {
    if (now_active) {
        awaken_tree(object);
        return;
    }
    std::vector<Component*> list;
    collect_all(object, list);
    disable_all(list);
}

void Runtime::application_focus(bool focused) {
    std::vector<Component*> list;
    collect_components(list);
    for (Component* c : list)
        if (c->is_active_and_enabled())
            guarded(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void Runtime::queue_destroy(GameObject& object) {
    if (object.destroy_pending_) return;
    object.destroy_pending_ = true;
    destroy_objects_.emplace_back(&object);
}

void Runtime::queue_destroy(Component& component) {
    if (component.destroy_pending_) return;
    component.destroy_pending_ = true;
    destroy_components_.emplace_back(&component);
}

void Runtime::disable_all(const std::vector<Component*>& list) {
    for (Component* c : list) {
        end_sequences_of(*c);
        if (c->enable_notified_) {
            c->enable_notified_ = false;
            guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
}

void Runtime::teardown(GameObject& object) {
    std::vector<Component*> list;
    collect_all(object, list);
    disable_all(list);
    for (Component* c : list)
        if (c->awoken_) guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void Runtime::destroy_now(GameObject& object) {
    teardown(object);
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = object.parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == &object; });
        if (it != sib.end()) {
            owned = std::move(*it);
            sib.erase(it);
        }
    } else if (object.scene_) {
        owned = object.scene_->detach_root(object);
    }
    owned.reset();
}

void Runtime::destroy_component_now(Component& c) {
    end_sequences_of(c);
    if (c.enable_notified_) {
        c.enable_notified_ = false;
        guarded(&c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.awoken_) guarded(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::flush_destroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroy_objects_.empty() || !destroy_components_.empty()) {
        auto components = std::move(destroy_components_);
        destroy_components_.clear();
        for (auto& r : components)
            if (Component* c = r.get()) destroy_component_now(*c);
        auto objects = std::move(destroy_objects_);
        destroy_objects_.clear();
        for (auto& r : objects)
            if (GameObject* o = r.get()) destroy_now(*o);
    }
}

// ---- sequences ----------------------------------------------------------------------------

void Runtime::start_sequence(Component& host, Sequence s) {
    if (!s.valid() || s.done()) return;
    if (!host.game_object().active_in_hierarchy()) {
        log::error("{} on '{}': a sequence cannot start while the object is hidden",
                   host.type_name(), host.game_object().path());
        return;
    }
    auto entry = std::make_unique<RunningSequence>();
    entry->host = Ref<Component>(&host);
    entry->host_identity = &host;
    entry->sequence = std::move(s);
    RunningSequence* e = entry.get();
    sequences_.push_back(std::move(entry));

    // The first step runs at once, up to the first wait.
    e->running = true;
    e->sequence.handle().resume();
    e->running = false;
    auto& promise = e->sequence.promise();
    if (promise.error) {
        guarded(&host, "sequence", [&] { std::rethrow_exception(promise.error); });
        e->ended = true;
    }
    if (e->ended || e->sequence.done()) {
        e->ended = true;
        if (!sequences_.empty() && sequences_.back().get() == e) sequences_.pop_back();
    }
}

void Runtime::end_sequences_of(const Component& host) {
    for (auto& e : sequences_) {
        if (e->host_identity != &host || e->ended) continue;
        e->ended = true;
        // A sequence that ends its own host finishes its step first; it is freed afterwards.
        if (!e->running) e->sequence.reset();
    }
}

std::size_t Runtime::sequence_count() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](auto& e) { return !e->ended; }));
}

void Runtime::resume_sequences() {
    const double game_now = time_.time();
    const double real_now = time_.realtime();
    const std::uint64_t frame = time_.frame_count();
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningSequence* e = sequences_[i].get();
        if (e->ended) continue;
        auto& promise = e->sequence.promise();
        Component* host = e->host.get();
        if (!host || (promise.has_owner && !promise.owner)) {
            e->ended = true;
            continue;
        }
        const SequenceWait& w = promise.wait;
        if (frame < w.frame) continue;
        if (w.kind == SequenceWait::Kind::game_seconds && game_now < w.until - kWaitTolerance)
            continue;
        if (w.kind == SequenceWait::Kind::real_seconds && real_now < w.until - kWaitTolerance)
            continue;

        e->running = true;
        e->sequence.handle().resume();
        e->running = false;
        if (promise.error) {
            guarded(host, "sequence", [&] { std::rethrow_exception(promise.error); });
            e->ended = true;
        }
        if (e->sequence.done()) e->ended = true;
    }
    std::erase_if(sequences_, [](auto& e) { return e->ended; });
}

// ---- the frame ----------------------------------------------------------------------------

void Runtime::collect_components(std::vector<Component*>& out) {
    out.clear();
    if (persistent_scene_)
        for (auto& r : persistent_scene_->roots()) collect_tree(*r, out);
    if (active_scene_)
        for (auto& r : active_scene_->roots()) collect_tree(*r, out);
}

void Runtime::run_frame(float unscaled_dt) {
    dispatcher_.run_pending();

    // 1 input
    input_.begin_frame();
    if (hooks_.input) hooks_.input(*this);

    // 2 time
    time_.advance(unscaled_dt);
    scenes_.frame_ = time_.frame_count();
    if (hooks_.after_time) hooks_.after_time(*this);

    // 3 start
    auto& list = frame_components_;
    collect_components(list);
    for (Component* c : list) {
        if (c->started_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        guarded(c, "Start", [c] { c->Start(); });
    }

    // 4 physics, 5 pointer
    if (hooks_.physics) hooks_.physics(*this);
    if (hooks_.pointer) hooks_.pointer(*this);

    // 6 update
    for (Component* c : list) {
        if (!c->is_active_and_enabled()) continue;
        if (!c->started_) {  // shown after step 3 in this frame
            c->started_ = true;
            if (!guarded(c, "Start", [c] { c->Start(); })) continue;
        }
        guarded(c, "Update", [c] { c->Update(); });
    }

    // 7 sequences
    resume_sequences();

    // 8 late
    for (Component* c : list)
        if (c->started_ && c->is_active_and_enabled())
            guarded(c, "LateUpdate", [c] { c->LateUpdate(); });

    // 9 render
    if (hooks_.render) hooks_.render(*this);

    // 10 end
    flush_destroyed();
    if (prefs_) prefs_->flush_if_written();
    finish_scene_load();
}

// ---- scenes -------------------------------------------------------------------------------

void Runtime::activate_scene(std::unique_ptr<Scene> scene) {
    if (active_scene_) {
        for (auto& r : active_scene_->roots()) teardown(*r);
        std::erase_if(sequences_, [](auto& e) { return e->ended; });
        active_scene_.reset();
        scenes_.active_ = nullptr;
    }
    // Objects destroyed during the old scene's OnDestroy may be queued: they are gone now.
    std::erase_if(destroy_objects_, [](auto& r) { return !r; });
    std::erase_if(destroy_components_, [](auto& r) { return !r; });

    active_scene_ = std::move(scene);
    if (!active_scene_) return;
    scenes_.active_ = active_scene_.get();
    active_scene_->running_ = true;

    // Awake for every object of the scene first, then OnEnable, both in hierarchy order.
    std::vector<Component*> all;
    for (auto& r : active_scene_->roots()) collect_tree(*r, all);
    for (Component* c : all) {
        if (c->awoken_ || !c->game_object().active_in_hierarchy()) continue;
        c->awoken_ = true;
        guarded(c, "Awake", [c] { c->Awake(); });
    }
    for (Component* c : all) {
        if (!c->awoken_ || !c->enabled_ || c->enable_notified_ || c->destroy_pending() ||
            !c->game_object().active_in_hierarchy())
            continue;
        c->enable_notified_ = true;
        guarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void Runtime::finish_scene_load() {
    if (!scenes_.pending_) return;
    auto& p = *scenes_.pending_;
    if (p.progress && time_.frame_count() < p.ready_frame) {
        using namespace std::chrono_literals;
        if (p.source.wait_for(0s) == std::future_status::ready) p.progress->progress_ = 0.9f;
        return;
    }

    SceneManager::Pending pending = std::move(*scenes_.pending_);
    scenes_.pending_.reset();
    const SceneSource source = pending.source.get();
    std::string error = source.error;
    std::unique_ptr<Scene> scene;
    if (error.empty()) {
        if (!scenes_.builder_)
            error = "no scene builder is installed";
        else
            scene = scenes_.builder_(pending.entry, pending.build_index, source, error);
    }
    if (!scene) {
        log::error("cannot load scene \"{}\": {}", pending.entry.name, error);
        if (pending.progress) {
            pending.progress->done_ = true;
            pending.progress->failed_ = true;
        }
        return;
    }
    activate_scene(std::move(scene));
    if (pending.progress) {
        pending.progress->progress_ = 1.0f;
        pending.progress->done_ = true;
    }
}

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

nlohmann::json Runtime::report() const {
    nlohmann::json out = nlohmann::json::object();
    std::vector<Component*> list;
    for (Scene* s : const_cast<Runtime*>(this)->running_scenes())
        for (auto& r : s->roots()) collect_all(*r, list);
    for (Component* c : list) guarded(c, "report", [&] { c->report(out); });
    return out;
}

}  // namespace engine
