// What physics does in the frame: the fixed steps of every running scene followed by the
// contact hooks, and pointer picking.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "physics/components/scene_physics.hpp"
#include "physics/physics_system_service.hpp"

namespace engine::physics {
namespace {

// A hook that hides an object ends its contacts, which are delivered in the same phase; this
// bounds how long such a chain may run before the rest waits for the next frame.
constexpr int kContactDeliveryRounds = 8;

/// Calls `hook` on every enabled component of the object. The list is taken first and each
/// component checked again before its call, since an earlier call may destroy or hide things.
void call_components(const Ref<GameObject>& target, const char* hook,
                     const std::function<void(Component&)>& call) {
    const GameObject* object = target.get();
    if (object == nullptr) return;
    // On the stack for the usual handful of components: a held press calls this every frame.
    constexpr std::size_t kOnStack = 12;
    const std::size_t count = object->components().size();
    std::array<Ref<Component>, kOnStack> on_stack;
    std::vector<Ref<Component>> on_heap;
    if (count > kOnStack) on_heap.resize(count);
    Ref<Component>* components = count > kOnStack ? on_heap.data() : on_stack.data();
    for (std::size_t i = 0; i < count; ++i) components[i] = object->components()[i].get();
    for (std::size_t i = 0; i < count; ++i) {
        Component* live = components[i].get();
        if (live == nullptr || !live->is_active_and_enabled()) continue;
        Runtime::guarded(live, hook, [&] { call(*live); });
    }
}

void deliver(const ContactSide& receiver, const ContactSide& other, bool begin) {
    const Collision collision{other.object, other.tag, other.name};
    const char* hook = begin ? "OnCollisionEnter" : "OnCollisionExit";
    const auto call = [&](Component& c) {
        if (begin)
            c.OnCollisionEnter(collision);
        else
            c.OnCollisionExit(collision);
    };
    call_components(receiver.object, hook, call);
    if (receiver.body_object && receiver.body_object.get() != receiver.object.get())
        call_components(receiver.body_object, hook, call);
}

/// `notes` is the caller's buffer, kept from frame to frame.
void deliver_contacts(Runtime& rt, std::vector<ContactNote>& notes) {
    for (int round = 0; round < kContactDeliveryRounds; ++round) {
        // Gathered afresh each round: a hook may even replace the active scene.
        notes.clear();
        for (Scene* scene : rt.running_scenes())
            if (ScenePhysics* physics = ScenePhysics::of(scene)) physics->take_contacts_into(notes);
        if (notes.empty()) return;
        for (const ContactNote& note : notes) {
            deliver(note.a, note.b, note.begin);
            deliver(note.b, note.a, note.begin);
        }
    }
    notes.clear();  // the rest waits in the worlds for the next frame
}

}  // namespace

void PhysicsSystem::physics_phase(Runtime& rt) {
    const float dt = rt.time().delta_time();
    for (Scene* scene : rt.running_scenes()) {
        ScenePhysics* physics = ScenePhysics::of(scene);
        if (physics == nullptr) continue;
        physics->push_transforms();
        physics->step(dt);
        physics->pull_transforms();
    }
    deliver_contacts(rt, delivering_);
}

void PhysicsSystem::pointer_phase(Runtime& rt) {
    const Input& input = rt.input();
    const auto press = [this](const char* hook, void (Component::*method)()) {
        call_components(pressed_, hook, [method](Component& c) { (c.*method)(); });
    };

    if (input.pointer_went_down()) {
        // A release and a new press between two frames: the old press ends first.
        if (pressed_) press("OnMouseUp", &Component::OnMouseUp);
        pressed_.reset();
        // A press that lands on the interface is the interface's: a tap on a button does not
        // also press what lies under it in the world.
        if (const Camera* camera = Camera::main(); camera && !pointer_over_ui(rt)) {
            const Vec2 point =
                camera->ScreenToWorldPoint(Vec3(input.pointer_press_position(), 0)).xy();
            if (const Ref<BoxCollider> collider = Physics::OverlapPoint(point))
                pressed_ = &collider->game_object();
        }
        if (pressed_) press("OnMouseDown", &Component::OnMouseDown);
    }
    if (pressed_ && input.pointer_held()) press("OnMouseDrag", &Component::OnMouseDrag);
    if (pressed_ && input.pointer_went_up() && !input.pointer_held()) {
        press("OnMouseUp", &Component::OnMouseUp);
        pressed_.reset();
    }
    if (!pressed_) pressed_.reset();  // destroyed mid-press: the press just ends
}

}  // namespace engine::physics
