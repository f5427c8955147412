// The physics phase of one scene: the world brought up to date with the scene, the fixed
// steps, dynamic bodies pulled back, contacts resolved to objects; and the queries.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine::physics {
namespace {

// Counts the steps up to the root: 0 for a root object, 2 for its grandchild. pull_transforms()
// sorts by this.
int depth_of(const GameObject& object) {
    int depth = 0;
    for (const GameObject* at = object.parent(); at != nullptr; at = at->parent()) ++depth;
    return depth;
}

}  // namespace

// Strays are moved first, so the loops below see each component in the world it now belongs to.
// The closing drain resolves whatever contacts the world has queued by then, before step() can add
// more.
void ScenePhysics::push_transforms() {
    move_strays();

    for (BodyEntry& entry : bodies_) {
        if (!entry.in_use) continue;
        const GameObject* object = entry.object.get();
        if (object == nullptr) continue;
        // Compared with the type the world holds, so a script that merely writes isKinematic is
        // noticed here. The test stands before the version check because a body that has not moved
        // must switch too.
        if (const Rigidbody* rigidbody = entry.rigidbody.get();
            rigidbody != nullptr && rigidbody->isKinematic != entry.kinematic)
            apply_body_type(*rigidbody);
        const Transform& transform = object->transform();
        const std::uint64_t version = transform.version();
        // An unchanged version means nobody has touched the transform since the last push or pull.
        // pull_transforms() records the version after its own writes, so they do not come back
        // through here.
        if (version == entry.pushed_version) continue;
        const Vec2 position = transform.position().xy();
        world_.set_transform(entry.id, position, z_radians(transform.rotation()));
        entry.pushed_version = version;
        // pull_transforms() compares the stepped body with this and leaves the object alone when
        // they are equal.
        entry.synced_position = position;
    }
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        if (colliders_[slot].in_use) refresh_collider(slot);
    }
    drain_contacts();
}

// Ends in one of three ways: nothing changed and it returns, the box sits on the wrong body or has
// no shape and is attached anew, or the existing shape is updated in place.
void ScenePhysics::refresh_collider(std::uint32_t slot) {
    const BoxCollider* collider = colliders_[slot].collider.get();
    if (collider == nullptr) return;
    const GameObject& object = collider->game_object();
    const std::uint64_t version = collider->transform().version();
    {
        ColliderEntry& entry = colliders_[slot];
        const bool moved = version != entry.version;
        const bool changed = moved || collider->size != entry.size ||
                             collider->center != entry.center ||
                             collider->isTrigger != entry.trigger || object.layer() != entry.layer;
        if (!changed) return;
        // A move may be a new parent, and with it another body to sit on; a body that came
        // or went puts every box where it belongs at once (reattach_all).
        bool placed = entry.body_slot != kInvalidSlot && world_.is_valid(entry.shape);
        const std::uint64_t hierarchy = GameObject::structure_changes();
        // The walk up the ancestors is made only when this transform changed and some object's
        // place in the hierarchy did too. Plain movement skips it.
        if (placed && moved && hierarchy != entry.hierarchy) {
            const auto owner = owner_of(object);
            // With an owner the box must sit on that very body; without one it must have its own
            // static body. A box on body slot 3 whose object is re-parented away from that
            // Rigidbody finds no owner, has own_body false, and so is attached again.
            placed = owner ? !entry.own_body && entry.body_slot == *owner : entry.own_body;
            if (placed) entry.hierarchy = hierarchy;
        }
        // A refused box has no valid shape and also lands here, so any change to it, such as a
        // size raised from zero, gives it another try. Unchanged, it returned above and is not
        // retried.
        if (!placed) {
            detach(slot);
            attach(slot);
            return;
        }
    }

    ColliderEntry& entry = colliders_[slot];
    // Recorded before the geometry is tested, so the early return below still counts this change
    // as seen and the next frame does not repeat the work.
    entry.version = version;
    entry.size = collider->size;
    entry.center = collider->center;
    if (collider->isTrigger != entry.trigger) {
        entry.trigger = collider->isTrigger;
        world_.set_shape_sensor(entry.shape, entry.trigger);
    }
    if (object.layer() != entry.layer) {
        entry.layer = object.layer();
        // The layer number becomes a single category bit: layer 4 gives 16. The shift is defined
        // for layers 0 to 31 only.
        world_.set_shape_filter(entry.shape, 1u << entry.layer, kAllLayers);
    }
    const BoxGeometry geometry = box_geometry(*collider, *bodies_[entry.body_slot].object);
    // Compared with the geometry last built, not last seen, so small changes add up until they
    // matter.
    if (geometry.near(entry.geometry)) return;
    // Written as a negated "greater than" so that NaN fails along with zero and negative sizes.
    if (!(geometry.size.x > 0 && geometry.size.y > 0 && std::isfinite(geometry.size.x) &&
          std::isfinite(geometry.size.y))) {
        detach(slot);  // attach() says why the box is refused
        attach(slot);
        return;
    }
    entry.geometry = geometry;
    world_.set_box(entry.shape, geometry.size, geometry.centre, geometry.angle);
}

// Starts from the defaults, so disabling or losing the settings component brings back zero gravity
// and the default stepping.
void ScenePhysics::apply_settings() {
    AppliedSettings wanted{{0, 0}, kDefaultFixedStep, kDefaultMaxStepsPerFrame};
    const PhysicsSettings* settings = settings_.get();
    if (settings != nullptr && settings->is_active_and_enabled()) {
        wanted.gravity = settings->gravity;
        wanted.fixed_step = settings->fixedTimestep;
        wanted.max_steps = settings->maxStepsPerFrame;
    }
    if (wanted == applied_settings_) return;
    // Each refusal is told once: nothing is set again until the setting changes.
    const AppliedSettings before = applied_settings_;
    // This holds what was asked for, which may differ from what the world runs with: after a
    // refused fixedTimestep of 0 it holds 0 while the world keeps its former step.
    applied_settings_ = wanted;
    const std::string where = settings != nullptr ? settings->game_object().path() : "";
    if (wanted.gravity != before.gravity) {
        if (std::isfinite(wanted.gravity.x) && std::isfinite(wanted.gravity.y))
            world_.set_gravity(wanted.gravity);
        else
            log::error("PhysicsSettings on '{}': gravity ({}, {}) refused: it must be finite",
                       where, wanted.gravity.x, wanted.gravity.y);
    }
    if (wanted.fixed_step != before.fixed_step) {
        if (std::isfinite(wanted.fixed_step) && wanted.fixed_step > 0)
            world_.set_fixed_step(wanted.fixed_step);
        else
            log::error(
                "PhysicsSettings on '{}': fixedTimestep {} refused: it must be positive; {} "
                "s kept",
                where, wanted.fixed_step, world_.fixed_step());
    }
    if (wanted.max_steps != before.max_steps) {
        if (wanted.max_steps >= 1)
            world_.set_max_steps_per_frame(wanted.max_steps);
        else
            log::error(
                "PhysicsSettings on '{}': maxStepsPerFrame {} refused: at least 1 is "
                "needed; {} kept",
                where, wanted.max_steps, world_.max_steps_per_frame());
    }
}

// Settings go in first so that this frame's steps already use them. Contacts are drained once,
// after the last step, while the colliders' entries are still there to resolve them.
int ScenePhysics::step(float frame_dt) {
    apply_settings();
    const int steps = world_.step_fixed(frame_dt, [this](float step_dt) { apply_drags(step_dt); });
    drain_contacts();
    return steps;
}

void ScenePhysics::apply_drags(float step_dt) {
    // Indexing and a copied Ref keep the loop valid even if apply_drag() leads to another drag
    // being added and the vector reallocates.
    for (std::size_t i = 0; i < drags_.size(); ++i) {
        const Ref<TouchDrag> drag = drags_[i];
        if (TouchDrag* live = drag.get()) live->apply_drag(step_dt);
    }
    // Ended or destroyed drags are removed only after the loop, so no index shifts during it.
    std::erase_if(drags_, [](const Ref<TouchDrag>& drag) { return !drag || !drag->is_dragging(); });
}

// Works in three passes: collect the bodies that moved, write their objects, then record versions.
// Only positions are read back, not rotations.
void ScenePhysics::pull_transforms() {
    struct Pull {
        int depth;
        std::uint32_t slot;
        Vec2 position;
    };
    // Kept between frames, so a frame in which bodies move allocates nothing.
    static thread_local std::vector<Pull> pulls;
    // The buffer is shared by all scenes stepped on this thread and still holds the previous
    // call's pulls.
    pulls.clear();
    for (std::uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        const BodyEntry& entry = bodies_[slot];
        // Kinematic bodies follow their objects rather than lead them, and a collider's own static
        // body has no rigidbody to pull for.
        if (!entry.in_use || entry.kinematic || !entry.rigidbody || !entry.object) continue;
        const Vec2 position = world_.transform(entry.id).position;
        if (position == entry.synced_position) continue;
        pulls.push_back({depth_of(*entry.object), slot, position});
    }
    if (pulls.empty()) return;
    // Parents first, so a child placed after them stays where its own body is.
    // Slots break ties, which keeps the slot order as a stable sort would, without its buffer.
    std::sort(pulls.begin(), pulls.end(), [](const Pull& a, const Pull& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.slot < b.slot;
    });
    // Say a parent moves from x 0 to 1 and its child's body is at x 5. Writing the parent carries
    // the child along, then the child's own write puts it at 5; in the opposite order it would end
    // at 6.
    for (const Pull& pull : pulls) {
        BodyEntry& entry = bodies_[pull.slot];
        Transform& transform = entry.object->transform();
        transform.set_position({pull.position.x, pull.position.y, transform.position().z});
        entry.synced_position = pull.position;
    }
    // Versions are read once all writes are done, so the next push_transforms() sees these objects
    // as unchanged unless something else moves them in between.
    for (const Pull& pull : pulls) {
        BodyEntry& entry = bodies_[pull.slot];
        entry.pushed_version = entry.object->transform().version();
    }
}

// --- Contacts ---

ContactSide ScenePhysics::side_of(std::uint64_t shape_user) const {
    // Stays empty when the collider's entry is gone; both callers then discard the whole note.
    ContactSide side;
    const ColliderEntry* entry = collider_entry(shape_user);
    if (entry == nullptr) return side;
    side.object = entry->object;
    if (const GameObject* object = entry->object.get()) {
        side.tag = object->tag();
        side.name = object->name();
    }
    if (!entry->own_body && entry->body_slot != kInvalidSlot) {
        const Ref<GameObject>& body_object = bodies_[entry->body_slot].object;
        // Set only when the body belongs to another object. A box on "Hand" under a "Player" with
        // the Rigidbody yields Hand as object and Player as body_object; a Rigidbody on Hand
        // itself leaves it null.
        if (body_object.get() != entry->object.get()) side.body_object = body_object;
    }
    return side;
}

// Has to run before a collider's entry is freed, since side_of() reaches the object through that
// entry.
void ScenePhysics::drain_contacts() {
    if (world_.pending_contact_count() == 0) return;
    world_.take_contacts_into(drained_);
    for (const ContactEvent& event : drained_) {
        ContactNote note;
        note.begin = event.kind == ContactEvent::Kind::begin;
        note.a = side_of(event.shape_user_a);
        note.b = side_of(event.shape_user_b);
        if (note.a.object && note.b.object) notes_.push_back(std::move(note));
    }
}

void ScenePhysics::drop_contact_ends() {
    if (world_.pending_contact_count() == 0) return;
    for (const ContactEvent& event : world_.take_contacts()) {
        // Begins are kept because those touches did happen. Ends are dropped whichever collider
        // they belong to, so ends that must be reported have to be drained before the removal.
        if (event.kind == ContactEvent::Kind::end) continue;
        ContactNote note;
        note.begin = true;
        note.a = side_of(event.shape_user_a);
        note.b = side_of(event.shape_user_b);
        if (note.a.object && note.b.object) notes_.push_back(std::move(note));
    }
}

std::vector<ContactNote> ScenePhysics::take_contacts() {
    return std::exchange(notes_, {});
}

void ScenePhysics::take_contacts_into(std::vector<ContactNote>& out) {
    out.insert(out.end(), std::make_move_iterator(notes_.begin()),
               std::make_move_iterator(notes_.end()));
    // The moved-from notes still count as elements until cleared; clearing keeps the capacity for
    // the next frame.
    notes_.clear();
}

// --- Queries ---

std::optional<ColliderCast> ScenePhysics::linecast(Vec2 from, Vec2 to, std::uint32_t mask) const {
    const auto hit = world_.linecast(from, to, mask);
    if (!hit) return std::nullopt;
    ColliderCast cast;
    // The hit is returned even when no entry is found, so the caller must check the collider for
    // null.
    if (const ColliderEntry* entry = collider_entry(hit->shape_user))
        cast.collider = entry->collider.get();
    cast.hit = *hit;
    return cast;
}

void ScenePhysics::colliders_at(Vec2 point, std::uint32_t mask,
                                std::vector<ColliderAtPoint>& out) const {
    // Appends without clearing or sorting, so one list can gather several scenes; choosing the
    // topmost by z and serial is left to the caller.
    for (const ShapeId shape : world_.overlap_point(point, mask)) {
        const ColliderEntry* entry = collider_entry(world_.shape_user(shape));
        if (entry == nullptr) continue;
        BoxCollider* collider = entry->collider.get();
        if (collider == nullptr) continue;
        out.push_back({collider, collider->transform().position().z, entry->serial});
    }
}

}  // namespace engine::physics
