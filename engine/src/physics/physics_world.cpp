/*
 * Wraps a Box2D world behind handles made of a slot number and a generation. Bodies and shapes
 * live in slot vectors with free lists; a freed slot raises its generation, so ids kept from
 * before stop matching. Callers' values are checked and refused with a log message before they
 * reach Box2D, and the slot number travels in Box2D's user data. A shape's settings stay in its
 * slot, so its fixture can be destroyed and rebuilt without losing them. Time enters through
 * step_fixed() or step(), contacts queue up in the recorder while Box2D works, and the caller
 * drains them afterwards.
 */
#include "physics/physics_world.hpp"

#include "engine/core/log.hpp"
#include "physics/physics_world_impl.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics {
namespace {

// Box2D's recommended solver iterations: our bodies only slide and bump, never stack.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Frame times from a clock are rounded; a frame of one fixed step must still run one step.
constexpr double kStepRoundingAllowance = 1e-4;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType to_box2d(BodyType type) {
    switch (type) {
        case BodyType::static_body:
            return b2_staticBody;
        case BodyType::kinematic_body:
            return b2_kinematicBody;
        case BodyType::dynamic_body:
            return b2_dynamicBody;
    }
    // Reached only by a value outside the enumerators; such a body becomes static, the type the
    // solver does not move.
    return b2_staticBody;
}

BodyType from_box2d(b2BodyType type) {
    switch (type) {
        case b2_staticBody:
            return BodyType::static_body;
        case b2_kinematicBody:
            return BodyType::kinematic_body;
        case b2_dynamicBody:
            return BodyType::dynamic_body;
    }
    return BodyType::static_body;
}

// Reuses the slot freed last, or grows the vector when none is free: with free slots {2, 5} it
// returns 5, with three slots and none free it returns 3. Growing may move the elements, so take
// references into `slots` after this call, not before. A reused slot keeps its old contents,
// including the raised generation.
template <typename Slot>
std::uint32_t take_slot(std::vector<Slot>& slots, std::vector<std::uint32_t>& free_slots) {
    if (!free_slots.empty()) {
        const std::uint32_t slot = free_slots.back();
        free_slots.pop_back();
        return slot;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

/// Wakes the bodies touching `body`, so a sleeping neighbour notices it has moved away.
void wake_touching(b2Body& body) {
    // Box2D keeps a contact for pairs whose broad-phase boxes overlap, so a body that is close but
    // not quite touching is woken too.
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next) {
        edge->other->SetAwake(true);
    }
}

/// Wakes every body near a shape that has just appeared or changed layers: Box2D does not update
/// contacts between a sleeping body and a static one, so the new contact would never begin.
void wake_overlapping(b2World& world, b2Fixture& fixture) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* found) override {
            found->GetBody()->SetAwake(true);
            // True asks Box2D to go on with the query; false would stop it after the first fixture
            // found.
            return true;
        }
    } waker;
    // A polygon has a single child, so index 0 covers the whole box. The query also finds the
    // fixture itself, which wakes its own body.
    world.QueryAABB(&waker, fixture.GetAABB(0));
}

/// One Box2D step. Box2D pairs up shapes that were moved, retyped or refiltered between steps
/// only at the end of its next step, so their contacts would begin a step late; pairing them
/// first makes every change show on the very next step. With nothing moved it costs nothing.
void run_step(b2World& world, float dt) {
    // The manager is ours to change: b2World only hands out a const reference to it.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    world.Step(dt, kVelocityIterations, kPositionIterations);
}

}  // namespace

// --- Impl ---

PhysicsWorld::Impl::Impl(Vec2 gravity)
    : recorder(bodies, shapes), world(b2Vec2(gravity.x, gravity.y)) {
    // Box2D stores the recorder's address. Impl sits on the heap behind a unique_ptr, so moving a
    // PhysicsWorld does not move the recorder.
    world.SetContactListener(&recorder);
    world.SetContactFilter(&recorder);
}

// The cast removes just the const that as_const added, which keeps the lookup and its message in
// one place.
BodySlot* PhysicsWorld::Impl::body_slot(BodyId id, const char* action) {
    return const_cast<BodySlot*>(std::as_const(*this).body_slot(id, action));
}

// Resolves a handle, or logs and returns null. The range test comes first because the others index
// the vector. If slot 3 held generation 4 and was destroyed and reused, the new body is {3, 5} and
// the old id {3, 4} fails here. The pointer holds until create_body() grows the vector.
const BodySlot* PhysicsWorld::Impl::body_slot(BodyId id, const char* action) const {
    if (id.slot < bodies.size() && bodies[id.slot].body != nullptr &&
        bodies[id.slot].generation == id.generation) {
        return &bodies[id.slot];
    }
    log::error("physics: cannot {}: body {}#{} does not exist (destroyed or never created)", action,
               id.slot, id.generation);
    return nullptr;
}

ShapeSlot* PhysicsWorld::Impl::shape_slot(ShapeId id, const char* action) {
    return const_cast<ShapeSlot*>(std::as_const(*this).shape_slot(id, action));
}

// Tests `alive` and not the fixture, because a disabled shape has no fixture but its id must still
// resolve.
const ShapeSlot* PhysicsWorld::Impl::shape_slot(ShapeId id, const char* action) const {
    if (id.slot < shapes.size() && shapes[id.slot].alive &&
        shapes[id.slot].generation == id.generation) {
        return &shapes[id.slot];
    }
    log::error("physics: cannot {}: shape {}#{} does not exist (destroyed or never created)",
               action, id.slot, id.generation);
    return nullptr;
}

// Builds the fixture from the settings saved in the slot, for a new box and for one being enabled
// again. The slot's body and def must be filled in first. The layer bits are not given to the
// fixture: they stay in the def, and the recorder, as the world's contact filter, decides which
// pairs may touch.
b2Fixture* PhysicsWorld::Impl::create_fixture(std::uint32_t slot) {
    ShapeSlot& shape = shapes[slot];
    const BoxShapeDef& def = shape.def;
    b2PolygonShape box;
    // SetAsBox takes half extents: a box of size (2, 1) is passed as 1 and 0.5. Centre and angle
    // are in the body's frame.
    box.SetAsBox(def.size.x / 2, def.size.y / 2, b2Vec2(def.centre.x, def.centre.y), def.angle);

    b2FixtureDef fixture_def;
    fixture_def.shape = &box;
    fixture_def.density = def.density;
    fixture_def.friction = def.friction;
    fixture_def.restitution = def.restitution;
    fixture_def.isSensor = def.sensor;
    // An index and not a pointer, since the slot vector may move its elements when it grows.
    fixture_def.userData.pointer = slot;
    // Box2D clones the polygon, so the local `box` may go out of scope. It returns null when the
    // world is locked in the middle of a step.
    shape.fixture = bodies[shape.body_slot].body->CreateFixture(&fixture_def);
    if (shape.fixture != nullptr) wake_overlapping(world, *shape.fixture);
    return shape.fixture;
}

// Leaves the slot alive with its def, so the shape is merely disabled until create_fixture() or
// release_shape_slot() follows.
void PhysicsWorld::Impl::destroy_fixture(ShapeSlot& shape) {
    if (shape.fixture == nullptr) return;
    bodies[shape.body_slot].body->DestroyFixture(shape.fixture);
    shape.fixture = nullptr;
}

// Does the bookkeeping alone: the caller must already have had Box2D destroy the fixture, and must
// drop the slot from its body's list. Releasing a slot twice would put it on the free list twice,
// and two later shapes would share it.
void PhysicsWorld::Impl::release_shape_slot(std::uint32_t slot) {
    ShapeSlot& shape = shapes[slot];
    shape.alive = false;
    shape.fixture = nullptr;
    ++shape.generation;
    free_shapes.push_back(slot);
    --live_shapes;
}

// --- Lifetime ---

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from world has a null impl_ and must be assigned a new one before other use.
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// --- Time ---

int PhysicsWorld::step_fixed(float frame_dt) {
    return step_fixed(frame_dt, {});
}

int PhysicsWorld::step_fixed(float frame_dt, const std::function<void(float)>& before_each_step) {
    if (!std::isfinite(frame_dt) || frame_dt < 0) {
        log::error("physics: frame time {} refused: it must be finite and not negative", frame_dt);
        return 0;
    }
    Impl& w = *impl_;
    // The bank is kept in double so that adding and subtracting many small times does not pile up
    // float rounding.
    const double step_dt = w.fixed_step;
    w.accumulator += frame_dt;
    int steps = 0;
    // The allowance is a fraction of the step: at 0.02 it is 0.000002, so a bank of 0.019999 still
    // runs a step.
    while (steps < w.max_steps_per_frame &&
           w.accumulator + step_dt * kStepRoundingAllowance >= step_dt) {
        // The one-argument overload passes an empty function, and calling that would throw.
        if (before_each_step) before_each_step(w.fixed_step);
        run_step(w.world, w.fixed_step);
        // A step granted by the allowance leaves the bank slightly below zero. The debt is repaid
        // by the next frame, so no time is gained over many frames.
        w.accumulator -= step_dt;
        ++steps;
    }
    // True only when the cap ended the loop. With a cap of 3 and a step of 0.02, a frame of 0.11
    // leaves 0.05, and all of it goes, fraction included; a frame of 0.07 leaves 0.01, which is
    // kept.
    if (w.accumulator >= step_dt) w.accumulator = 0;  // the backlog beyond the cap is dropped
    return steps;
}

// Bypasses the bank, so time carried by step_fixed() is unchanged. A dt of zero is accepted: Box2D
// then updates contacts without moving bodies.
void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt < 0) {
        log::error("physics: step of {} s refused: it must be finite and not negative", dt);
        return;
    }
    run_step(impl_->world, dt);
}

// Zero is refused because step_fixed() would subtract nothing per step and run to its cap on every
// call. Time already banked is kept and measured against the new length.
void PhysicsWorld::set_fixed_step(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        log::error("physics: fixed step of {} s refused: it must be finite and positive", dt);
        return;
    }
    impl_->fixed_step = dt;
}

float PhysicsWorld::fixed_step() const {
    return impl_->fixed_step;
}

// With a cap of zero the loop in step_fixed() would not run and the world would stand still.
void PhysicsWorld::set_max_steps_per_frame(int steps) {
    if (steps < 1) {
        log::error("physics: at most {} steps per frame refused: at least 1 is needed", steps);
        return;
    }
    impl_->max_steps_per_frame = steps;
}

int PhysicsWorld::max_steps_per_frame() const {
    return impl_->max_steps_per_frame;
}

float PhysicsWorld::accumulated_time() const {
    // The bank can be slightly negative after a step granted by the rounding allowance; callers
    // see zero then.
    return static_cast<float>(std::max(impl_->accumulator, 0.0));
}

void PhysicsWorld::set_gravity(Vec2 gravity) {
    if (!finite(gravity)) {
        log::error("physics: gravity ({}, {}) refused: it must be finite", gravity.x, gravity.y);
        return;
    }
    impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

// --- Bodies ---

BodyId PhysicsWorld::create_body(const BodyDef& def) {
    // Checked before a slot is taken, so a refused body leaves the slots and counts untouched.
    if (!finite(def.position) || !std::isfinite(def.angle) || !std::isfinite(def.gravity_scale) ||
        !std::isfinite(def.linear_damping) || def.linear_damping < 0) {
        log::error(
            "physics: body (user {}) refused: position ({}, {}), angle {}, gravity scale {} and "
            "linear damping {} must be finite, the damping not negative",
            def.user, def.position.x, def.position.y, def.angle, def.gravity_scale,
            def.linear_damping);
        return {};
    }
    Impl& w = *impl_;
    b2BodyDef body_def;
    body_def.type = to_box2d(def.type);
    body_def.position.Set(def.position.x, def.position.y);
    body_def.angle = def.angle;
    body_def.fixedRotation = def.fixed_rotation;
    body_def.gravityScale = def.gravity_scale;
    body_def.linearDamping = def.linear_damping;
    body_def.allowSleep = def.allow_sleep;

    // The slot comes before the Box2D body because the body's definition carries its number.
    const std::uint32_t slot = take_slot(w.bodies, w.free_bodies);
    body_def.userData.pointer = slot;
    BodySlot& body = w.bodies[slot];
    body.body = w.world.CreateBody(&body_def);
    if (body.body == nullptr) {
        log::error("physics: Box2D refused to create body (user {})", def.user);
        // No id was handed out, so the generation stays as it is; the null body pointer already
        // marks the slot as empty.
        w.free_bodies.push_back(slot);
        return {};
    }
    body.user = def.user;
    body.shapes.clear();
    ++w.live_bodies;
    return w.body_id(slot);
}

bool PhysicsWorld::destroy_body(BodyId id) {
    Impl& w = *impl_;
    BodySlot* body = w.body_slot(id, "destroy body");
    if (body == nullptr) return false;
    // Box2D ends the body's contacts from inside DestroyBody; the slots must still be alive.
    w.world.DestroyBody(body->body);
    // The list includes disabled shapes, which have no fixture but still hold a slot. DestroyBody
    // has already freed the fixtures, so only the slots remain to be released.
    for (std::uint32_t shape : body->shapes) w.release_shape_slot(shape);
    body->shapes.clear();
    body->body = nullptr;
    // Ids still held for this body stop matching, even once the slot is reused.
    ++body->generation;
    w.free_bodies.push_back(id.slot);
    --w.live_bodies;
    return true;
}

// The same test as body_slot() but silent, for callers that expect the id may be stale.
bool PhysicsWorld::is_valid(BodyId id) const {
    const auto& bodies = impl_->bodies;
    return id.slot < bodies.size() && bodies[id.slot].body != nullptr &&
           bodies[id.slot].generation == id.generation;
}

bool PhysicsWorld::set_body_type(BodyId id, BodyType type) {
    BodySlot* body = impl_->body_slot(id, "set body type");
    if (body == nullptr) return false;
    // Box2D returns early when the type is unchanged, so contacts are not restarted in that case.
    body->body->SetType(to_box2d(type));
    return true;
}

// A stale id reads as static_body, just like a real static body; is_valid() tells them apart.
BodyType PhysicsWorld::body_type(BodyId id) const {
    const BodySlot* body = impl_->body_slot(id, "read body type");
    return body != nullptr ? from_box2d(body->body->GetType()) : BodyType::static_body;
}

bool PhysicsWorld::set_transform(BodyId id, Vec2 position, float angle) {
    BodySlot* body = impl_->body_slot(id, "move body");
    if (body == nullptr) return false;
    if (!finite(position) || !std::isfinite(angle)) {
        log::error(
            "physics: body (user {}) not moved: position ({}, {}) and angle {} must be "
            "finite",
            body->user, position.x, position.y, angle);
        return false;
    }
    body->body->SetTransform(b2Vec2(position.x, position.y), angle);
    body->body->SetAwake(true);
    // The contact list still describes the old place, since contacts are re-examined during a
    // step. This wakes the bodies left behind, so a box that slept on this one starts to fall.
    wake_touching(*body->body);
    return true;
}

BodyTransform PhysicsWorld::transform(BodyId id) const {
    const BodySlot* body = impl_->body_slot(id, "read body transform");
    if (body == nullptr) return {};
    const b2Vec2 p = body->body->GetPosition();
    return {{p.x, p.y}, body->body->GetAngle()};
}

bool PhysicsWorld::set_linear_velocity(BodyId id, Vec2 velocity) {
    BodySlot* body = impl_->body_slot(id, "set body velocity");
    if (body == nullptr) return false;
    if (!finite(velocity)) {
        log::error("physics: body (user {}) velocity ({}, {}) refused: it must be finite",
                   body->user, velocity.x, velocity.y);
        return false;
    }
    // Box2D ignores this for a static body, yet the call still returns true.
    body->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    return true;
}

Vec2 PhysicsWorld::linear_velocity(BodyId id) const {
    const BodySlot* body = impl_->body_slot(id, "read body velocity");
    if (body == nullptr) return {};
    const b2Vec2 v = body->body->GetLinearVelocity();
    return {v.x, v.y};
}

// Zero for a stale id, which looks the same as a body created with user 0.
std::uint64_t PhysicsWorld::body_user(BodyId id) const {
    const BodySlot* body = impl_->body_slot(id, "read body user id");
    return body != nullptr ? body->user : 0;
}

std::size_t PhysicsWorld::body_count() const {
    // Not bodies.size(), which also counts freed slots: after three creations and one destruction
    // this is 2 while the vector holds 3.
    return impl_->live_bodies;
}

// --- Shapes ---

ShapeId PhysicsWorld::add_box(BodyId body_id, const BoxShapeDef& def) {
    Impl& w = *impl_;
    BodySlot* body = w.body_slot(body_id, "add box");
    if (body == nullptr) return {};
    // A zero size would collapse the polygon, so it is refused, while zero density, friction or
    // restitution is a usable material.
    const bool size_ok =
        std::isfinite(def.size.x) && std::isfinite(def.size.y) && def.size.x > 0 && def.size.y > 0;
    const bool material_ok = std::isfinite(def.density) && def.density >= 0 &&
                             std::isfinite(def.friction) && def.friction >= 0 &&
                             std::isfinite(def.restitution) && def.restitution >= 0;
    if (!size_ok || !finite(def.centre) || !std::isfinite(def.angle) || !material_ok) {
        log::error(
            "physics: box (user {}) on body (user {}) refused: size ({}, {}) must be positive, "
            "centre ({}, {}) and angle {} finite, density {}, friction {} and restitution {} "
            "finite and not negative",
            def.user, body->user, def.size.x, def.size.y, def.centre.x, def.centre.y, def.angle,
            def.density, def.friction, def.restitution);
        return {};
    }
    // This may grow `shapes` but not `bodies`, so `body` stays valid; `shape` is bound after the
    // growth.
    const std::uint32_t slot = take_slot(w.shapes, w.free_shapes);
    ShapeSlot& shape = w.shapes[slot];
    shape.alive = true;
    shape.body_slot = body_id.slot;
    shape.def = def;
    // Kept in double for world_box(), which combines them with the body's rotation. They must
    // change together with def.angle, as set_box() does.
    shape.local_cos = std::cos(static_cast<double>(def.angle));
    shape.local_sin = std::sin(static_cast<double>(def.angle));
    if (w.create_fixture(slot) == nullptr) {
        log::error("physics: Box2D refused box (user {}) on body (user {})", def.user, body->user);
        // Undone by hand because release_shape_slot() would also lower live_shapes, which has not
        // been raised yet.
        shape.alive = false;
        w.free_shapes.push_back(slot);
        return {};
    }
    body->shapes.push_back(slot);
    ++w.live_shapes;
    return w.shape_id(slot);
}

bool PhysicsWorld::destroy_shape(ShapeId id) {
    Impl& w = *impl_;
    ShapeSlot* shape = w.shape_slot(id, "destroy shape");
    if (shape == nullptr) return false;
    w.destroy_fixture(*shape);
    std::vector<std::uint32_t>& owned = w.bodies[shape->body_slot].shapes;
    // A number left in the owner's list would make destroy_body() release the slot again, perhaps
    // while another shape uses it.
    std::erase(owned, id.slot);
    w.release_shape_slot(id.slot);
    return true;
}

bool PhysicsWorld::is_valid(ShapeId id) const {
    const auto& shapes = impl_->shapes;
    return id.slot < shapes.size() && shapes[id.slot].alive &&
           shapes[id.slot].generation == id.generation;
}

bool PhysicsWorld::set_shape_enabled(ShapeId id, bool enabled) {
    Impl& w = *impl_;
    ShapeSlot* shape = w.shape_slot(id, enabled ? "enable shape" : "disable shape");
    if (shape == nullptr) return false;
    // A non-null fixture means enabled. Without this return, enabling twice would overwrite the
    // pointer and leave the first fixture stuck on the body.
    if (enabled == (shape->fixture != nullptr)) return true;
    if (!enabled) {
        w.destroy_fixture(*shape);
        return true;
    }
    // The def may have changed while the shape was disabled; size, layers and sensor flag set
    // meanwhile take effect here.
    if (w.create_fixture(id.slot) == nullptr) {
        log::error("physics: Box2D refused to enable box (user {})", shape->def.user);
        return false;
    }
    return true;
}

// False covers both a disabled shape and a stale id; the stale one is also logged.
bool PhysicsWorld::shape_enabled(ShapeId id) const {
    const ShapeSlot* shape = impl_->shape_slot(id, "read shape enabled");
    return shape != nullptr && shape->fixture != nullptr;
}

bool PhysicsWorld::set_shape_filter(ShapeId id, std::uint32_t category_bits,
                                    std::uint32_t mask_bits) {
    ShapeSlot* shape = impl_->shape_slot(id, "set shape layers");
    if (shape == nullptr) return false;
    shape->def.category_bits = category_bits;
    shape->def.mask_bits = mask_bits;
    if (shape->fixture != nullptr) {
        // Refilter makes Box2D ask the contact filter again on the next step, so the new bits must
        // be in the def by then.
        shape->fixture->Refilter();
        wake_overlapping(impl_->world, *shape->fixture);
    }
    return true;
}

bool PhysicsWorld::set_box(ShapeId id, Vec2 size, Vec2 centre, float angle) {
    Impl& w = *impl_;
    ShapeSlot* shape = w.shape_slot(id, "reshape box");
    if (shape == nullptr) return false;
    const bool size_ok = std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0;
    if (!size_ok || !finite(centre) || !std::isfinite(angle)) {
        log::error(
            "physics: box (user {}) not reshaped: size ({}, {}) must be positive, centre ({}, {}) "
            "and angle {} finite",
            shape->def.user, size.x, size.y, centre.x, centre.y, angle);
        return false;
    }
    shape->def.size = size;
    shape->def.centre = centre;
    shape->def.angle = angle;
    shape->local_cos = std::cos(static_cast<double>(angle));
    shape->local_sin = std::sin(static_cast<double>(angle));
    if (shape->fixture == nullptr) return true;  // a disabled box takes the new size when enabled

    // Contacts keep pointers to the fixture and read its polygon at every step, so changing the
    // polygon in place keeps them; moving the body onto itself refreshes the broad phase.
    auto* polygon = static_cast<b2PolygonShape*>(shape->fixture->GetShape());
    polygon->SetAsBox(size.x / 2, size.y / 2, b2Vec2(centre.x, centre.y), angle);
    b2Body& body = *w.bodies[shape->body_slot].body;
    // Mass follows from area and density: widening a 1 by 1 box of density 1 to 2 by 1 takes its
    // share from 1 to 2.
    body.ResetMassData();
    body.SetTransform(body.GetPosition(), body.GetAngle());
    body.SetAwake(true);
    wake_touching(body);
    // Must follow SetTransform, which refreshes the fixture's bounding box; before it, the query
    // would search around the old shape.
    wake_overlapping(w.world, *shape->fixture);
    return true;
}

bool PhysicsWorld::set_shape_sensor(ShapeId id, bool sensor) {
    ShapeSlot* shape = impl_->shape_slot(id, "set sensor");
    if (shape == nullptr) return false;
    // Saved even without a fixture, so a disabled shape comes back with this setting.
    shape->def.sensor = sensor;
    if (shape->fixture != nullptr) shape->fixture->SetSensor(sensor);
    return true;
}

BodyId PhysicsWorld::shape_body(ShapeId id) const {
    const ShapeSlot* shape = impl_->shape_slot(id, "read shape body");
    // The body's current generation is the right one, because destroying a body releases its
    // shapes and this shape is still alive.
    return shape != nullptr ? impl_->body_id(shape->body_slot) : BodyId{};
}

std::uint64_t PhysicsWorld::shape_user(ShapeId id) const {
    const ShapeSlot* shape = impl_->shape_slot(id, "read shape user id");
    return shape != nullptr ? shape->def.user : 0;
}

std::size_t PhysicsWorld::shape_count() const {
    // Disabled shapes are counted too, since disabling leaves live_shapes alone.
    return impl_->live_shapes;
}

// --- Contacts ---

std::vector<ContactEvent> PhysicsWorld::take_contacts() {
    // One call can return the events of several fixed steps.
    return impl_->recorder.take();
}

void PhysicsWorld::take_contacts_into(std::vector<ContactEvent>& out) {
    impl_->recorder.take_into(out);
}

// May be above zero with no step run, since disabling or destroying a touching shape queues its
// end events at once.
std::size_t PhysicsWorld::pending_contact_count() const {
    return impl_->recorder.pending();
}

}  // namespace engine::physics
