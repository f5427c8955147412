#pragma once
// The running engine: clocks, scenes, input, the store, the random source and the frame loop.
// One runtime is current at a time; components reach it through the free accessors below.
#include <array>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/dispatcher.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace engine {

class Scene;
class GameObject;
class Component;
class Prefs;
class Random;

/// The work that engine modules and tests add to one phase of the frame. Each piece runs in
/// the order it was added, so a module never drops what another one installed before it.
class FrameHook {
  public:
    using Work = std::function<void(Runtime&)>;
    void add(Work work) { work_.push_back(std::move(work)); }
    void operator()(Runtime& rt) const {
        for (const Work& w : work_) w(rt);
    }
    explicit operator bool() const { return !work_.empty(); }

  private:
    std::deque<Work> work_;  // a deque: work added from inside a hook leaves the rest in place
};

/// The phases of the frame that engine modules join (see frame_order()).
struct FrameHooks {
    FrameHook input;       // feeds this frame's events to Input
    FrameHook after_time;  // after the clocks advanced (the sound mixer's clock)
    FrameHook physics;     // fixed steps and contacts
    FrameHook pointer;     // interface presses first, then world picking
    FrameHook render;      // the world, then the canvases
};

/// One step of the frame: its name (as docs/architecture.md gives it) and what it runs.
struct FrameStep {
    std::string_view name;
    void (Runtime::*run)();
};

class Runtime {
  public:
    explicit Runtime(std::uint64_t seed = 0);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime components talk to. Set by the constructor, cleared by the destructor.
    static Runtime& current();
    static bool has_current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    Dispatcher& dispatcher() { return dispatcher_; }
    Random& random() { return *random_; }
    /// The preference store; a run without one gets an in-memory store that is never saved.
    Prefs& prefs();
    void set_prefs(std::unique_ptr<Prefs> prefs);
    FrameHooks& hooks() { return hooks_; }

    /// Engine modules keep their run-wide state here (the renderer and its caches, the audio
    /// mixer, device information), one object per type.
    /// Found by a small number each type is given on first use, not by hashing its name: the
    /// frame asks for several services every frame.
    template <typename T>
    T* service() const {
        const std::size_t slot = service_slot<std::remove_cv_t<T>>();
        return slot < service_slots_.size() ? static_cast<T*>(service_slots_[slot]) : nullptr;
    }
    template <typename T>
    T& set_service(std::shared_ptr<T> s) {
        T& ref = *s;
        const std::size_t slot = service_slot<std::remove_cv_t<T>>();
        if (slot >= service_slots_.size()) service_slots_.resize(slot + 1, nullptr);
        service_slots_[slot] = &ref;
        services_[typeid(T)] = std::move(s);
        return ref;
    }

    /// The scene of objects that survive loads (created on first use).
    Scene& persistent_scene();
    /// Every scene whose objects run: the persistent one first, then the active one.
    /// Valid until the next call; builds no list (it runs every frame).
    std::span<Scene* const> running_scenes();

    /// Makes `scene` the active scene at once: the old active scene is destroyed (its
    /// objects' OnDisable and OnDestroy run, their sequences end), the new one's objects are
    /// awoken and enabled.
    void activate_scene(std::unique_ptr<Scene> scene);

    /// Reads and builds a scene through the scene manager's reader and builder and makes it
    /// active at once (start-up). Returns false with the reason when it cannot be built.
    bool load_scene_now(const SceneEntry& entry, int build_index, std::string& error);

    /// One frame, `unscaled_dt` seconds long: the steps of frame_order() in turn.
    void run_frame(float unscaled_dt);
    /// One frame of the given steps instead (tests of the frame order reorder them).
    void run_frame(float unscaled_dt, std::span<const FrameStep> order);
    /// The order of one frame, written once (engine/src/core/frame_loop.cpp).
    static std::span<const FrameStep> frame_order();

    /// Hosts `s` on `host` (see Component::start_sequence).
    void start_sequence(Component& host, Sequence s);
    /// Ends every sequence hosted by `host`.
    void end_sequences_of(const Component& host);
    std::size_t sequence_count() const;

    /// Calls a hook with the engine's failure rule: an exception is logged at error level with
    /// the component and the hook, and the frame goes on. Returns false when it failed.
    /// Inline and without a std::function: the frame calls it for every component's hooks.
    template <typename Fn>
    static bool guarded(const Component* who, const char* hook, Fn&& fn) {
        try {
            std::forward<Fn>(fn)();
            return true;
        } catch (...) {
            report_hook_failure(who, hook, std::current_exception());
            return false;
        }
    }
    /// Logs the failure `error` that escaped `hook` of `who` (null: not a component's).
    static void report_hook_failure(const Component* who, const char* hook,
                                    std::exception_ptr error);

    /// Awake for every component of `root`'s shown tree not yet awoken, then OnEnable for each
    /// enabled one, in hierarchy order. An object destroyed from an Awake is not enabled.
    void awaken(GameObject& root);
    /// The same for one component attached to a running scene.
    void awaken(Component& c);
    /// OnEnable / OnDisable for an object whose active-in-hierarchy changed.
    void on_activation_changed(GameObject& object, bool now_active);

    /// Queued destruction (end of frame).
    void queue_destroy(GameObject& object);
    void queue_destroy(Component& component);

    /// The focus of the application changed (delivered to every running component).
    void application_focus(bool focused);

    /// A stop was asked for (window closed, Escape on the desktop...). The app ends the loop.
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

  private:
    struct RunningSequence;
    // The steps of the frame, in the order frame_order() gives them.
    void step_dispatch();
    void step_input();
    void step_time();
    void step_start();
    void step_physics();
    void step_pointer();
    void step_update();
    void step_sequences();
    void step_late();
    void step_render();
    void step_destroy();
    void step_flush_store();
    void step_switch_scene();

    void awaken(const std::vector<Component*>& list);
    void collect_components(std::vector<Component*>& out);
    void resume_sequences();
    void flush_destroyed();
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& c);
    /// Ends the sequences of `list` and calls OnDisable on those that had been enabled.
    void disable_all(const std::vector<Component*>& list);
    void teardown(GameObject& object);
    void finish_scene_load();

    Time time_;
    Input input_;
    SceneManager scenes_;
    Dispatcher dispatcher_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Prefs> prefs_;
    FrameHooks hooks_;
    template <typename T>
    static std::size_t service_slot() {
        static const std::size_t slot = next_service_slot();
        return slot;
    }
    static std::size_t next_service_slot();
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;  // owns them
    std::vector<void*> service_slots_;  // each service by its type's slot (null: none)
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> persistent_scene_;
    std::array<Scene*, 2> running_{};  // what running_scenes() hands out
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<Ref<GameObject>> destroy_objects_;
    std::vector<Ref<Component>> destroy_components_;
    // The components running this frame, taken at its start step; cleared when objects are
    // freed or the scene changes, so no step reads a freed one.
    std::vector<Component*> frame_components_;
    /// The last walk of collect_components, and what it was taken over.
    struct ShownComponents {
        std::vector<Component*> list;
        std::uint64_t stamp = 0;
        const Scene* persistent = nullptr;
        const Scene* active = nullptr;
        bool valid = false;
    };
    ShownComponents shown_components_;
    float frame_dt_ = 0;  // the unscaled length of the frame being run
    bool quit_requested_ = false;
    Runtime* previous_ = nullptr;
};

// Accessors for component code.
inline Runtime& runtime() {
    return Runtime::current();
}
inline Time& time() {
    return Runtime::current().time();
}
inline Input& input() {
    return Runtime::current().input();
}
inline SceneManager& scenes() {
    return Runtime::current().scenes();
}
inline Prefs& prefs() {
    return Runtime::current().prefs();
}
inline Random& random() {
    return Runtime::current().random();
}

}  // namespace engine
