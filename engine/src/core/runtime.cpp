// The runtime itself and the lifecycle of objects and components: awakening, enabling,
// hiding and destroying. The frame loop is in frame_loop.cpp, timed sequences in
// sequences.cpp, scene switching in scene_switching.cpp.
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <atomic>

#include "core/component_walk.hpp"
#include "core/running_sequence.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"

namespace engine {
namespace {
// The runtime built last and still alive. Each Runtime keeps the one before it in previous_ and
// puts it back when destroyed, so nested runtimes must go down in reverse order of construction.
Runtime* g_current = nullptr;

}  // namespace

namespace detail {
// The three clock functions read zero when there is no runtime, where Runtime::current() throws
// instead.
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

Runtime::Runtime(std::uint64_t seed) : random_(std::make_unique<Random>(seed)) {
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Scenes go down with their hooks, while this runtime is still current.
    sequences_.clear();
    // The active scene goes before the persistent one, so its OnDisable and OnDestroy hooks can
    // still reach persistent objects. Those hooks may start sequences, hence the second clear
    // before the scene and its hosts are freed.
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
    // Prefs outlive both scenes because the hooks run above may still read or write them.
    prefs_.reset();
    // A service that asks for another while going finds none rather than one half gone.
    service_slots_.clear();
    services_.clear();
    g_current = previous_;
}

// The static counter is shared by all runtimes in the process, so a slot number is handed out
// once. Relaxed order is enough: only uniqueness matters, and no other data is published through
// it.
std::size_t Runtime::next_service_slot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no engine runtime is running");
    return *g_current;
}

bool Runtime::has_current() {
    return g_current != nullptr;
}

// Falls back to an in-memory store when none has been set. set_prefs frees the store it replaces,
// so a reference obtained here must not be kept across that call.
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
        // activate_scene marks the active scene as running; this scene never passes through it, so
        // the flag is set here.
        persistent_scene_->running_ = true;
        persistent_scene_->persistent_ = true;
    }
    return *persistent_scene_;
}

// The persistent scene comes first. The span looks into the member array running_, which the next
// call overwrites, and it has 0, 1 or 2 entries depending on which scenes exist.
std::span<Scene* const> Runtime::running_scenes() {
    std::size_t n = 0;
    if (persistent_scene_) running_[n++] = persistent_scene_.get();
    if (active_scene_) running_[n++] = active_scene_.get();
    return {running_.data(), n};
}

void Runtime::report_hook_failure(const Component* who, const char* hook,
                                  std::exception_ptr error) {
    // Rethrowing is how the type of the stored exception is recovered, so error must not be null.
    // A null who is allowed and leaves the component and its path out of the message.
    try {
        std::rethrow_exception(error);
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
}

// ---- lifecycle ----------------------------------------------------------------------------

void Runtime::awaken(GameObject& root) {
    // The components are gathered before any hook runs, so hooks can change the tree without
    // disturbing the walk.
    std::vector<Component*> list;
    detail::collect_shown(root, list);
    awaken(list);
}

void Runtime::awaken(Component& c) {
    awaken(std::vector<Component*>{&c});
}

// Every Awake first, then every OnEnable, so that components of a new tree can find each other
// in OnEnable. A hook may hide, destroy or attach things; each step looks again.
void Runtime::awaken(const std::vector<Component*>& list) {
    for (Component* c : list) {
        if (c->awoken_ || !c->game_object().active_in_hierarchy()) continue;
        // Set before the call, so that an Awake which leads back into awaken does not run a second
        // time.
        c->awoken_ = true;
        guarded(c, "Awake", [c] { c->Awake(); });
    }
    // A component hidden or disabled by some Awake is skipped here but stays awoken. When its
    // object is shown again, awaken passes over Awake and runs only OnEnable.
    for (Component* c : list) {
        if (!c->awoken_ || !c->enabled_ || c->enable_notified_ || detail::going(*c) ||
            !c->game_object().active_in_hierarchy())
            continue;
        c->enable_notified_ = true;
        guarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// Showing and hiding can repeat: awoken_ keeps Awake to a single run, while disable_all clears
// enable_notified_ so that the next showing sends OnEnable again.
void Runtime::on_activation_changed(GameObject& object, bool now_active) {
    if (now_active) {
        awaken(object);
        return;
    }
    std::vector<Component*> list;
    detail::collect_all(object, list);
    disable_all(list);
}

void Runtime::application_focus(bool focused) {
    std::vector<Component*> list;
    collect_components(list);
    // Activity is tested just before each call, since an earlier handler may have hidden or
    // disabled a later component.
    for (Component* c : list)
        if (c->is_active_and_enabled())
            guarded(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

// Only marks and queues; the object stays valid until flush_destroyed. The flag makes a repeated
// request do nothing.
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

// Ends a component's sequences before its OnDisable. enable_notified_ is cleared ahead of the
// hook, so each OnEnable is answered by one OnDisable even if the hook hides the object again.
void Runtime::disable_all(const std::vector<Component*>& list) {
    for (Component* c : list) {
        end_sequences_of(*c);
        if (c->enable_notified_) {
            c->enable_notified_ = false;
            guarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
}

// Runs the hooks but frees nothing. All OnDisable calls come before the first OnDestroy, and a
// component that never awoke gets no OnDestroy. awoken_ stays set, so this must run once per
// object.
void Runtime::teardown(GameObject& object) {
    std::vector<Component*> list;
    detail::collect_all(object, list);
    disable_all(list);
    for (Component* c : list)
        if (c->awoken_) guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
}

void Runtime::destroy_now(GameObject& object) {
    teardown(object);
    // Ownership is moved out of the parent or scene first, so the object has already left the tree
    // when its destructor runs. After the reset the reference passed in dangles.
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

// The same order as teardown for a single component: sequences, OnDisable, OnDestroy. Erasing it
// from its owner's list frees it, so c must not be used afterwards.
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
        // The queue is moved to a local so that hooks can append to the member without
        // invalidating this loop. Entries whose target is already gone read as null: if a parent
        // and its child are queued in that order, the child is freed with the parent and then
        // skipped.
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

}  // namespace engine
