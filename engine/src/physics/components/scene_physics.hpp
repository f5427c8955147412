#pragma once
// One scene's physics: its Box2D world and the bodies and boxes of that scene's components.
// Rigidbodies and colliders join it while they are enabled on active objects and leave it when
// disabled. The physics phase pushes moved transforms in, steps, pulls dynamic bodies out and
// hands over the contacts, each resolved to game objects when it happened: by the time it is
// delivered an object may be gone, and its name and tag still say what it was.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "physics/components/box_geometry.hpp"
#include "physics/physics_world.hpp"

namespace engine {
class BoxCollider;
class PhysicsSettings;
class Rigidbody;
class TouchDrag;
}  // namespace engine

namespace engine::physics {

/// One side of a contact.
struct ContactSide {
    Ref<GameObject> object;       // the collider's object
    Ref<GameObject> body_object;  // its Rigidbody's object, when that is an ancestor
    std::string tag, name;
};

struct ContactNote {
    bool begin = true;
    ContactSide a, b;
};

struct ColliderCast {
    BoxCollider* collider = nullptr;  // null only if its collider left without saying so
    LinecastHit hit;
};

/// A collider holding a point, with what decides which one is on top.
struct ColliderAtPoint {
    BoxCollider* collider = nullptr;
    float z = 0;               // its object's world z: the camera looks toward +z
    std::uint64_t serial = 0;  // grows with every collider that joins
};

class ScenePhysics final : public PhysicsScene {
  public:
    explicit ScenePhysics(Scene& scene);
    /// Components of objects that moved to another scene (kept across loads) join that
    /// scene's physics.
    ~ScenePhysics() override;
    ScenePhysics(const ScenePhysics&) = delete;
    ScenePhysics& operator=(const ScenePhysics&) = delete;

    static ScenePhysics* of(const Scene* scene);
    /// The physics of the scene, created on first use.
    static ScenePhysics& ensure(Scene& scene);
    /// The physics of the component's scene, or null when it has none yet.
    static ScenePhysics* of(const Component& component);
    /// Calls `visit` with the physics of every running scene of the current runtime, oldest
    /// first, without gathering the scenes (queries run many times a frame).
    template <typename Visit>
    static void for_each_running(Visit&& visit);

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }

    /// What becomes of the contacts of something taken out of the world. A collider disabled or
    /// destroyed, or whose body is, ends them silently; one that moves to another scene's world
    /// is still enabled and stops touching, so its ends are reported.
    enum class Ends { silent, reported };

    // --- Rigidbodies ---
    void add_body(Rigidbody& rigidbody);
    void remove_body(const Rigidbody& rigidbody, Ends ends = Ends::silent);
    /// Applies the body type at once; contacts of the old type end now.
    void apply_body_type(const Rigidbody& rigidbody);
    Vec2 velocity(const Rigidbody& rigidbody) const;
    void set_velocity(const Rigidbody& rigidbody, Vec2 velocity);
    std::optional<Vec2> body_position(const Rigidbody& rigidbody) const;

    // --- Colliders ---
    void add_collider(BoxCollider& collider);
    void remove_collider(const BoxCollider& collider, Ends ends = Ends::silent);

    // --- Scene settings and drags ---
    void use_settings(PhysicsSettings& settings);
    void drop_settings(const PhysicsSettings& settings);
    void add_drag(TouchDrag& drag);

    // --- The physics phase ---
    /// Brings the world up to date with the scene: moved and re-parented objects, changed
    /// sizes, layers and trigger flags, rigidbodies switched by their field.
    void push_transforms();
    /// Fixed steps for a frame of `frame_dt` game seconds; drags act before every step.
    int step(float frame_dt);
    /// Dynamic bodies' positions back into their objects (z kept).
    void pull_transforms();
    /// Contacts since the last call, oldest first.
    std::vector<ContactNote> take_contacts();
    /// Appends the contacts to `out` and forgets them, keeping this world's buffers.
    void take_contacts_into(std::vector<ContactNote>& out);

    // --- Queries ---
    std::optional<ColliderCast> linecast(Vec2 from, Vec2 to, std::uint32_t mask) const;
    void colliders_at(Vec2 point, std::uint32_t mask, std::vector<ColliderAtPoint>& out) const;

  private:
    struct BodyEntry {
        bool in_use = false;
        std::uint32_t generation = 0;
        BodyId id;
        Ref<GameObject> object;
        Ref<Rigidbody> rigidbody;  // null for the static body of a collider without one
        bool kinematic = false;    // the type it has in the world
        std::uint64_t pushed_version = 0;
        Vec2 synced_position;  // where the object and the body last agreed
    };
    struct ColliderEntry {
        bool in_use = false;
        std::uint32_t generation = 0;
        Ref<BoxCollider> collider;
        Ref<GameObject> object;
        std::uint64_t serial = 0;
        std::uint32_t body_slot = kInvalidSlot;
        bool own_body = false;      // the body is this collider's own static body
        ShapeId shape;              // invalid while the box is refused (a size of zero)
        bool refusal_told = false;  // a collider scaled up from zero is told of once
        // What the box was last built from.
        std::uint64_t version = 0;
        std::uint64_t hierarchy = 0;  // GameObject::structure_changes() when the body was found
        Vec3 size, center;
        bool trigger = false;
        int layer = 0;
        BoxGeometry geometry;
    };
    struct AppliedSettings {
        Vec2 gravity;
        float fixed_step = 0;
        int max_steps = 0;
        bool operator==(const AppliedSettings&) const = default;
    };

    BodyEntry* body_entry(const Rigidbody& rigidbody);
    const BodyEntry* body_entry(const Rigidbody& rigidbody) const;
    ColliderEntry* collider_entry(std::uint64_t shape_user);
    const ColliderEntry* collider_entry(std::uint64_t shape_user) const;
    /// The body entry of the nearest enabled Rigidbody on the object or its ancestors.
    std::optional<std::uint32_t> owner_of(const GameObject& object) const;

    std::uint32_t make_body(BodyDef def, GameObject& object, Rigidbody* rigidbody);
    void free_body(std::uint32_t slot);
    /// Puts the collider's box on its owner's body, or on a static body of its own.
    void attach(std::uint32_t collider_slot);
    /// Takes the box (and its own static body) out of the world; its contacts end.
    void detach(std::uint32_t collider_slot, Ends ends = Ends::reported);
    void reattach_all();
    /// Re-reads the collider's size, centre, layer and trigger flag when they changed.
    void refresh_collider(std::uint32_t collider_slot);
    void move_strays();
    void apply_settings();
    void apply_drags(float step_dt);
    /// Resolves the world's queued contacts to game objects, while their entries still exist.
    void drain_contacts();
    /// Drops the contact ends that the world queued since the last drain (a silent removal).
    void drop_contact_ends();
    ContactSide side_of(std::uint64_t shape_user) const;

    static std::vector<ScenePhysics*>& live();

    Scene* scene_;
    const Runtime* runtime_;  // the runtime whose scene this is
    PhysicsWorld world_;
    std::vector<BodyEntry> bodies_;
    std::vector<std::uint32_t> free_bodies_;
    std::vector<ColliderEntry> colliders_;
    std::vector<std::uint32_t> free_colliders_;
    std::unordered_map<const Rigidbody*, std::uint32_t> body_of_rigidbody_;
    std::optional<std::uint64_t> strays_checked_;  // structure_changes() at the last look
    std::unordered_map<const BoxCollider*, std::uint32_t> slot_of_collider_;
    Ref<PhysicsSettings> settings_;
    AppliedSettings applied_settings_;
    std::vector<Ref<TouchDrag>> drags_;
    std::vector<ContactNote> notes_;
    std::vector<ContactEvent> drained_;  // reused by drain_contacts
};

template <typename Visit>
void ScenePhysics::for_each_running(Visit&& visit) {
    if (!Runtime::has_current()) return;
    const Runtime* current = &Runtime::current();
    // By index: a visit may bring a scene its first world.
    std::vector<ScenePhysics*>& worlds = live();
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        ScenePhysics* physics = worlds[i];
        if (physics->runtime_ == current && physics->scene_->running()) visit(*physics);
    }
}

}  // namespace engine::physics
