// Joining and leaving the world: bodies for rigidbodies, boxes for colliders on the body of
// their nearest rigidbody (or on a static body of their own), and moving between scenes.
#include "physics/components/scene_physics.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"

namespace engine::physics {
namespace {

/// Entries are found from Box2D's user ids without a search: slot and generation in one.
std::uint64_t user_id(std::uint32_t slot, std::uint32_t generation) {
    // Slot 3 of generation 2 gives 0x0000000200000003. collider_entry takes the two halves apart
    // again.
    return (static_cast<std::uint64_t>(generation) << 32) | slot;
}

// Reuses the slot freed last, or grows the vector when none is free. Growing can move the entries,
// so a reference or pointer taken earlier must not be used afterwards.
template <typename Entry>
std::uint32_t take_entry(std::vector<Entry>& entries, std::vector<std::uint32_t>& free_slots) {
    std::uint32_t slot;
    if (!free_slots.empty()) {
        slot = free_slots.back();
        free_slots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    }
    entries[slot].in_use = true;
    return slot;
}

template <typename Entry>
void release_entry(std::vector<Entry>& entries, std::vector<std::uint32_t>& free_slots,
                   std::uint32_t slot) {
    Entry fresh;
    // The generation outlives the reset and goes up by one, so ids made for the old entry no
    // longer match once the slot is reused.
    fresh.generation = entries[slot].generation + 1;
    entries[slot] = std::move(fresh);
    free_slots.push_back(slot);
}

// Refuses zero, negative, infinite and NaN sizes on either axis.
bool usable_size(Vec2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0;
}

}  // namespace

// The list of existing worlds. The constructor adds to it and the destructor removes from it, so
// it holds no dangling pointer.
std::vector<ScenePhysics*>& ScenePhysics::live() {
    static std::vector<ScenePhysics*> worlds;
    return worlds;
}

ScenePhysics::ScenePhysics(Scene& scene)
    : scene_(&scene), runtime_(Runtime::has_current() ? &Runtime::current() : nullptr) {
    applied_settings_ = {world_.gravity(), world_.fixed_step(), world_.max_steps_per_frame()};
    live().push_back(this);
}

ScenePhysics::~ScenePhysics() {
    // Taken off the list first, so that nothing which walks the worlds from here on meets one that
    // is being torn down.
    std::erase(live(), this);
    // The scene's own objects are gone by now; whatever is still alive lives in another scene.
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<BoxCollider>> colliders;
    for (const BodyEntry& entry : bodies_)
        if (entry.in_use && entry.rigidbody) bodies.push_back(entry.rigidbody);
    for (const ColliderEntry& entry : colliders_)
        if (entry.in_use && entry.collider) colliders.push_back(entry.collider);
    // Bodies move before colliders. In the other order a collider would first get a static body of
    // its own in the new world, only to be moved when its rigidbody arrives.
    for (const Ref<Rigidbody>& rigidbody : bodies) {
        Scene* home = rigidbody->game_object().scene();
        if (home != nullptr && home != scene_ && rigidbody->is_active_and_enabled())
            ensure(*home).add_body(*rigidbody);
    }
    for (const Ref<BoxCollider>& collider : colliders) {
        Scene* home = collider->game_object().scene();
        if (home != nullptr && home != scene_ && collider->is_active_and_enabled())
            ensure(*home).add_collider(*collider);
    }
}

// Null for a null scene, for a scene without physics and for one whose physics is of another type.
ScenePhysics* ScenePhysics::of(const Scene* scene) {
    return scene != nullptr ? dynamic_cast<ScenePhysics*>(scene->physics()) : nullptr;
}

// The scene owns the world it is given here. A second call returns the same one, so callers need
// not check first.
ScenePhysics& ScenePhysics::ensure(Scene& scene) {
    if (ScenePhysics* existing = of(&scene)) return *existing;
    scene.set_physics(std::make_unique<ScenePhysics>(scene));
    return *of(&scene);
}

ScenePhysics* ScenePhysics::of(const Component& component) {
    return of(component.game_object().scene());
}

// --- Lookups ---

ScenePhysics::BodyEntry* ScenePhysics::body_entry(const Rigidbody& rigidbody) {
    const auto it = body_of_rigidbody_.find(&rigidbody);
    // Points into bodies_, so the pointer must not be held across a make_body call, which can grow
    // the vector.
    return it == body_of_rigidbody_.end() ? nullptr : &bodies_[it->second];
}

const ScenePhysics::BodyEntry* ScenePhysics::body_entry(const Rigidbody& rigidbody) const {
    const auto it = body_of_rigidbody_.find(&rigidbody);
    return it == body_of_rigidbody_.end() ? nullptr : &bodies_[it->second];
}

// Null for an id whose entry has been released, even if its slot is in use again: an id for slot 5
// of generation 0 does not match the entry once that slot is at generation 1.
ScenePhysics::ColliderEntry* ScenePhysics::collider_entry(std::uint64_t shape_user) {
    const auto slot = static_cast<std::uint32_t>(shape_user & 0xFFFFFFFFu);
    const auto generation = static_cast<std::uint32_t>(shape_user >> 32);
    if (slot >= colliders_.size()) return nullptr;
    ColliderEntry& entry = colliders_[slot];
    return entry.in_use && entry.generation == generation ? &entry : nullptr;
}

const ScenePhysics::ColliderEntry* ScenePhysics::collider_entry(std::uint64_t shape_user) const {
    return const_cast<ScenePhysics*>(this)->collider_entry(shape_user);
}

// Finds the body that a collider on `object` belongs to, by walking from the object up through its
// parents. A Rigidbody that has no body in this world, because it is disabled or was refused, is
// passed over and the walk goes on.
std::optional<std::uint32_t> ScenePhysics::owner_of(const GameObject& object) const {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        for (const auto& component : at->components()) {
            const auto* rigidbody = dynamic_cast<const Rigidbody*>(component.get());
            if (rigidbody == nullptr) continue;
            const auto it = body_of_rigidbody_.find(rigidbody);
            if (it != body_of_rigidbody_.end()) return it->second;
        }
    }
    return std::nullopt;
}

// --- Bodies ---

std::uint32_t ScenePhysics::make_body(BodyDef def, GameObject& object, Rigidbody* rigidbody) {
    // The slot is taken before the body exists because the body's user id is built from it.
    const std::uint32_t slot = take_entry(bodies_, free_bodies_);
    BodyEntry& entry = bodies_[slot];
    def.user = user_id(slot, entry.generation);
    entry.id = world_.create_body(def);
    if (!world_.is_valid(entry.id)) {
        // A refused body gives its slot back, and the caller must test for kInvalidSlot before it
        // uses the result.
        release_entry(bodies_, free_bodies_, slot);
        return kInvalidSlot;
    }
    entry.object = &object;
    entry.rigidbody = rigidbody;
    entry.kinematic = def.type == BodyType::kinematic_body;
    // The callers build `def` from the transform as it is now, so version and position record the
    // state that the new body already reflects.
    entry.pushed_version = object.transform().version();
    entry.synced_position = def.position;
    return slot;
}

// Frees the entry alone. The body itself must already be destroyed, as both callers see to, or its
// id would be lost while it stayed in the world.
void ScenePhysics::free_body(std::uint32_t slot) {
    release_entry(bodies_, free_bodies_, slot);
}

void ScenePhysics::add_body(Rigidbody& rigidbody) {
    // A rigidbody has at most one body here, so adding it again changes nothing.
    if (body_of_rigidbody_.contains(&rigidbody)) return;
    GameObject& object = rigidbody.game_object();
    const Transform& transform = object.transform();
    BodyDef def;
    def.type = rigidbody.isKinematic ? BodyType::kinematic_body : BodyType::dynamic_body;
    def.position = transform.position().xy();
    def.angle = z_radians(transform.rotation());
    def.gravity_scale = rigidbody.gravityScale;
    def.linear_damping = rigidbody.linearDamping;
    const std::uint32_t slot = make_body(def, object, &rigidbody);
    // The rigidbody does not enter the map, so owner_of passes over it and its colliders stay on
    // whatever body they had.
    if (slot == kInvalidSlot) {
        log::error("Rigidbody on '{}': the physics world refused its body; it stays out of it",
                   object.path());
        return;
    }
    // Must come before reattach_all, which finds the new owner through this map.
    body_of_rigidbody_.emplace(&rigidbody, slot);
    // Colliders on the object and below it move onto the new body.
    reattach_all();
}

void ScenePhysics::remove_body(const Rigidbody& rigidbody, Ends ends) {
    const auto it = body_of_rigidbody_.find(&rigidbody);
    if (it == body_of_rigidbody_.end()) return;
    const std::uint32_t slot = it->second;
    // With the rigidbody out of the map, the reattach at the end moves its boxes to the next
    // rigidbody above them, or gives each a static body of its own.
    body_of_rigidbody_.erase(it);
    drain_contacts();                       // what happened before the removal is kept
    world_.destroy_body(bodies_[slot].id);  // its boxes go with it and their contacts end
    if (ends == Ends::silent)
        drop_contact_ends();
    else
        drain_contacts();
    // The boxes let go of the body only after the contact ends have been handled. Their shapes
    // went with the body, and the invalid slot makes detach return at once, so reattach_all simply
    // builds them anew.
    for (ColliderEntry& collider : colliders_) {
        if (!collider.in_use || collider.body_slot != slot) continue;
        collider.body_slot = kInvalidSlot;
        collider.shape = {};
    }
    free_body(slot);
    reattach_all();
}

void ScenePhysics::apply_body_type(const Rigidbody& rigidbody) {
    // Does nothing for a rigidbody without a body or when the type is already right, so it can be
    // called after every change of the field.
    BodyEntry* entry = body_entry(rigidbody);
    if (entry == nullptr || entry->kinematic == rigidbody.isKinematic) return;
    const BodyId id = entry->id;
    entry->kinematic = rigidbody.isKinematic;
    world_.set_body_type(id, entry->kinematic ? BodyType::kinematic_body : BodyType::dynamic_body);
    // A kinematic body is moved only by its transform: a leftover velocity would drift it.
    if (entry->kinematic) world_.set_linear_velocity(id, {});
    drain_contacts();
}

Vec2 ScenePhysics::velocity(const Rigidbody& rigidbody) const {
    const BodyEntry* entry = body_entry(rigidbody);
    // A kinematic body is reported as standing still, in line with set_velocity, which ignores it.
    if (entry == nullptr || entry->kinematic) return {};
    return world_.linear_velocity(entry->id);
}

void ScenePhysics::set_velocity(const Rigidbody& rigidbody, Vec2 velocity) {
    const BodyEntry* entry = body_entry(rigidbody);
    if (entry == nullptr || entry->kinematic) return;
    // Infinity or NaN is logged and dropped, and the body keeps the velocity it had.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        log::error("Rigidbody on '{}': velocity ({}, {}) refused: it must be finite",
                   rigidbody.game_object().path(), velocity.x, velocity.y);
        return;
    }
    world_.set_linear_velocity(entry->id, velocity);
}

// No value means no body in this world, and Rigidbody::position then falls back to the transform.
std::optional<Vec2> ScenePhysics::body_position(const Rigidbody& rigidbody) const {
    const BodyEntry* entry = body_entry(rigidbody);
    if (entry == nullptr) return std::nullopt;
    return world_.transform(entry->id).position;
}

// --- Colliders ---

void ScenePhysics::add_collider(BoxCollider& collider) {
    if (slot_of_collider_.contains(&collider)) return;
    const std::uint32_t slot = take_entry(colliders_, free_colliders_);
    ColliderEntry& entry = colliders_[slot];
    entry.collider = &collider;
    entry.object = &collider.game_object();
    // One count for every scene, so the latest collider is known across worlds.
    static std::uint64_t next_serial = 1;
    // OverlapPoint uses the serial to choose between colliders at the same depth. A collider that
    // leaves and joins again gets a new one and so counts as the latest.
    entry.serial = next_serial++;
    slot_of_collider_.emplace(&collider, slot);
    attach(slot);
}

void ScenePhysics::remove_collider(const BoxCollider& collider, Ends ends) {
    const auto it = slot_of_collider_.find(&collider);
    if (it == slot_of_collider_.end()) return;
    const std::uint32_t slot = it->second;
    slot_of_collider_.erase(it);
    // Detaching needs the body slot stored in the entry, so it has to happen before the entry is
    // released and reset.
    detach(slot, ends);
    release_entry(colliders_, free_colliders_, slot);
}

void ScenePhysics::attach(std::uint32_t slot) {
    BoxCollider* collider = colliders_[slot].collider.get();
    if (collider == nullptr) return;
    GameObject& object = collider->game_object();

    std::uint32_t body_slot;
    bool own_body = false;
    // The nearest rigidbody with a body here carries the box. Without one, the collider gets a
    // static body placed at its own object, and own_body marks that this body must go when the box
    // does.
    if (const auto owner = owner_of(object)) {
        body_slot = *owner;
    } else {
        BodyDef def;
        def.type = BodyType::static_body;
        def.position = object.transform().position().xy();
        def.angle = z_radians(object.transform().rotation());
        body_slot = make_body(def, object, nullptr);
        own_body = true;
        if (body_slot == kInvalidSlot) {
            log::error(
                "BoxCollider on '{}': the physics world refused its static body; it "
                "collides with nothing",
                object.path());
            return;
        }
    }

    ColliderEntry& entry = colliders_[slot];
    // Recorded before the size check below, so that detach also destroys a static body on which no
    // box could be made.
    entry.body_slot = body_slot;
    entry.own_body = own_body;
    entry.hierarchy = GameObject::structure_changes();
    entry.version = collider->transform().version();
    entry.size = collider->size;
    entry.center = collider->center;
    entry.trigger = collider->isTrigger;
    entry.layer = object.layer();
    // For a static body of its own, the collider's object is also the body's object, so the centre
    // is only scaled and the angle is 0.
    entry.geometry = box_geometry(*collider, *bodies_[body_slot].object);
    entry.shape = {};
    // The collider keeps its body but has no shape. It is told once: the flag stays set until a
    // usable size clears it, so repeated attempts do not fill the log.
    if (!usable_size(entry.geometry.size)) {
        if (entry.refusal_told) return;
        entry.refusal_told = true;
        const Vec3 scale = object.transform().lossy_scale();
        log::error(
            "BoxCollider on '{}': size ({}, {}) at scale ({}, {}) makes no box; it collides "
            "with nothing until it has a positive size",
            object.path(), collider->size.x, collider->size.y, scale.x, scale.y);
        return;
    }
    entry.refusal_told = false;
    BoxShapeDef def;
    def.size = entry.geometry.size;
    def.centre = entry.geometry.centre;
    def.angle = entry.geometry.angle;
    // One bit for each layer: layer 3 becomes 8. The mask accepts all layers, so layers do not
    // keep boxes from meeting here.
    def.category_bits = 1u << entry.layer;
    def.mask_bits = kAllLayers;
    def.sensor = entry.trigger;
    // Bodies here slide and bump, never rest on each other: without friction a body pushed
    // into a wall at a slant slides along it at the full speed of the push's tangent.
    def.friction = 0;
    def.user = user_id(slot, entry.generation);
    entry.shape = world_.add_box(bodies_[body_slot].id, def);
}

// Takes the box out of the world but leaves the collider's entry in place, ready for another
// attach. Does nothing if the collider is on no body.
void ScenePhysics::detach(std::uint32_t slot, Ends ends) {
    ColliderEntry& entry = colliders_[slot];
    if (entry.body_slot == kInvalidSlot) return;
    const std::uint32_t body_slot = entry.body_slot;
    drain_contacts();  // what happened before the removal is kept
    // Destroying a static body takes its box along. On a shared body only this box goes, and the
    // check covers a collider whose size never gave one.
    if (entry.own_body)
        world_.destroy_body(bodies_[body_slot].id);
    else if (world_.is_valid(entry.shape))
        world_.destroy_shape(entry.shape);
    // The ends are resolved while the entry still says which body the box was on.
    if (ends == Ends::silent)
        drop_contact_ends();
    else
        drain_contacts();
    // Looked up afresh after the contact handling, so that the writes below do not rely on a
    // reference taken before it.
    ColliderEntry& after = colliders_[slot];
    after.body_slot = kInvalidSlot;
    after.shape = {};
    // The static body's slot is freed last, once the contact ends that may refer to it have been
    // dealt with.
    if (after.own_body) free_body(body_slot);
    after.own_body = false;
}

// Moves just those boxes whose owner has changed, after a body was added or removed. Boxes already
// in the right place keep their shapes and their contacts.
void ScenePhysics::reattach_all() {
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        if (!colliders_[slot].in_use) continue;
        const BoxCollider* collider = colliders_[slot].collider.get();
        if (collider == nullptr) continue;
        const ColliderEntry& entry = colliders_[slot];
        const auto owner = owner_of(collider->game_object());
        // With an owner, the box must be on that very body and not on a static one. Without an
        // owner, it must be on its own static body. A child box with a static body fails this as
        // soon as a parent gets a rigidbody, and so is moved.
        const bool placed = entry.body_slot != kInvalidSlot &&
                            (owner ? !entry.own_body && entry.body_slot == *owner : entry.own_body);
        if (placed) continue;
        detach(slot);
        attach(slot);
    }
}

// Hands over components whose object now belongs to another scene. They are collected first, then
// taken out, then added to their new worlds, so the loops do not walk entries that are being
// changed.
void ScenePhysics::move_strays() {
    // A box or body leaves this scene, or its component goes, only with a change to the trees.
    const std::uint64_t structure = GameObject::structure_changes();
    if (strays_checked_ && *strays_checked_ == structure) return;
    strays_checked_ = structure;
    std::vector<Ref<BoxCollider>> colliders;
    std::vector<Ref<Rigidbody>> bodies;
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        const ColliderEntry& entry = colliders_[slot];
        if (!entry.in_use) continue;
        const BoxCollider* collider = entry.collider.get();
        if (collider == nullptr) {
            // Gone without leaving (it cannot normally happen): its box must not linger.
            for (auto it = slot_of_collider_.begin(); it != slot_of_collider_.end(); ++it) {
                // The map is keyed by the component's address, which the empty reference can no
                // longer give, so the entry is found by its slot.
                if (it->second != slot) continue;
                slot_of_collider_.erase(it);
                break;
            }
            detach(slot, Ends::silent);
            release_entry(colliders_, free_colliders_, slot);
        } else if (collider->game_object().scene() != scene_) {
            colliders.push_back(entry.collider);
        }
    }
    for (const BodyEntry& entry : bodies_) {
        if (entry.in_use && entry.rigidbody && entry.rigidbody->game_object().scene() != scene_)
            bodies.push_back(entry.rigidbody);
    }
    if (colliders.empty() && bodies.empty()) return;
    // Out of this world first, so nothing is rebuilt here on its way out. Still enabled, they
    // stop touching what is left here: those ends are reported.
    for (const Ref<BoxCollider>& collider : colliders) remove_collider(*collider, Ends::reported);
    for (const Ref<Rigidbody>& rigidbody : bodies) remove_body(*rigidbody, Ends::reported);
    // Bodies join first here too, so the colliders that follow find them as owners at once.
    for (const Ref<Rigidbody>& rigidbody : bodies) {
        if (Scene* home = rigidbody->game_object().scene();
            home != nullptr && rigidbody->is_active_and_enabled())
            ensure(*home).add_body(*rigidbody);
    }
    // A collider that is disabled, or whose object is in no scene, has left this world and joins
    // no other.
    for (const Ref<BoxCollider>& collider : colliders) {
        if (Scene* home = collider->game_object().scene();
            home != nullptr && collider->is_active_and_enabled())
            ensure(*home).add_collider(*collider);
    }
}

// --- Settings and drags ---

void ScenePhysics::use_settings(PhysicsSettings& settings) {
    // The latest settings win, and the message appears only if a different, still existing
    // component is replaced.
    if (PhysicsSettings* current = settings_.get(); current != nullptr && current != &settings) {
        log::error("PhysicsSettings on '{}' replaces the one on '{}': a scene has one world",
                   settings.game_object().path(), current->game_object().path());
    }
    settings_ = &settings;
}

void ScenePhysics::drop_settings(const PhysicsSettings& settings) {
    // Settings that were already replaced do not match, so their departure leaves the newer ones
    // in force.
    if (settings_.get() == &settings) settings_.reset();
}

// Adding a drag that is already listed has no effect, so each one appears once.
void ScenePhysics::add_drag(TouchDrag& drag) {
    for (const Ref<TouchDrag>& known : drags_)
        if (known.get() == &drag) return;
    drags_.emplace_back(&drag);
}

}  // namespace engine::physics
