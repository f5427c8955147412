#pragma once
// The 2D physics world on Box2D: bodies with box shapes, a fixed-rate step, queued contact
// events and line casts. It knows nothing about game objects; bodies and shapes carry an opaque
// `user` id that the layer above maps back to its own objects.
//
// Contacts follow Box2D: two shapes touch only when at least one body is dynamic (kinematic and
// static bodies never touch each other), and boxes touch once they are within Box2D's polygon
// skin (about 0.02 units). Events are queued while Box2D runs and handed out by take_contacts().
#include "physics/physics_types.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine::physics {

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Vec2 gravity = {});
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Time ---
    /// Adds the frame's time and runs as many fixed steps as it covers, at most
    /// max_steps_per_frame(); a longer backlog is dropped. Returns the steps run.
    int step_fixed(float frame_dt);
    /// The same, calling `before_each_step(fixed_step)` before every step it runs (a drag sets
    /// its body's velocity there, so each step sees the pointer).
    int step_fixed(float frame_dt, const std::function<void(float)>& before_each_step);
    /// One raw step of `dt` seconds (dt >= 0).
    void step(float dt);
    void set_fixed_step(float dt);
    float fixed_step() const;
    void set_max_steps_per_frame(int steps);
    int max_steps_per_frame() const;
    /// Time carried over to the next step_fixed(), below one fixed step.
    float accumulated_time() const;
    void set_gravity(Vec2 gravity);
    Vec2 gravity() const;

    // --- Bodies ---
    /// An invalid id (and a logged message) when the settings are not finite.
    BodyId create_body(const BodyDef& def);
    /// Also destroys its shapes; touching shapes get their end events first.
    bool destroy_body(BodyId body);
    bool is_valid(BodyId body) const;
    /// Restarts the body's contacts: current ones end now, those its new type allows begin on
    /// the next step.
    bool set_body_type(BodyId body, BodyType type);
    BodyType body_type(BodyId body) const;
    /// Teleports the body and wakes it so its contacts are updated on the next step.
    bool set_transform(BodyId body, Vec2 position, float angle);
    BodyTransform transform(BodyId body) const;
    bool set_linear_velocity(BodyId body, Vec2 velocity);
    Vec2 linear_velocity(BodyId body) const;
    std::uint64_t body_user(BodyId body) const;
    std::size_t body_count() const;

    // --- Shapes ---
    /// An invalid id (and a logged message) when the body is stale or the size is not positive.
    ShapeId add_box(BodyId body, const BoxShapeDef& def);
    bool destroy_shape(ShapeId shape);
    bool is_valid(ShapeId shape) const;
    /// A disabled shape neither touches nor is hit by casts; disabling a touching shape ends
    /// its contacts at once. Re-enabling restores it with the same settings.
    bool set_shape_enabled(ShapeId shape, bool enabled);
    bool shape_enabled(ShapeId shape) const;
    /// New layers; on the next step, contacts they forbid end and those they allow begin.
    bool set_shape_filter(ShapeId shape, std::uint32_t category_bits, std::uint32_t mask_bits);
    /// Reshapes a box in place (size, centre and angle in its body's frame). Its contacts go on
    /// without an end and a new begin, so a box that is resized or moved on its body keeps
    /// touching what it touched; the overlaps it gains or loses show on the next step.
    bool set_box(ShapeId shape, Vec2 size, Vec2 centre, float angle);
    /// A sensor touches (and reports contacts) but never blocks.
    bool set_shape_sensor(ShapeId shape, bool sensor);
    BodyId shape_body(ShapeId shape) const;
    std::uint64_t shape_user(ShapeId shape) const;
    std::size_t shape_count() const;

    // --- Contacts ---
    /// Begin and end events since the last call, in the order they happened.
    std::vector<ContactEvent> take_contacts();
    /// The same into `out` (emptied first), swapping buffers so a steady frame allocates nothing.
    void take_contacts_into(std::vector<ContactEvent>& out);
    std::size_t pending_contact_count() const;

    // --- Line casts ---
    /// The closest shape (sensors included) whose category bits meet `mask` along the segment.
    /// Boxes are grown by kLinecastSkin; a box containing `from` (or with `from` on its surface)
    /// is never hit; a hit within kLinecastEndTolerance of `to` is ignored. Equal fractions are
    /// settled by a fixed order of the shapes, never by Box2D's tree. A segment no longer than
    /// the end tolerance hits nothing.
    std::optional<LinecastHit> linecast(Vec2 from, Vec2 to, std::uint32_t mask = kAllLayers) const;
    /// Every hit under the same rules, closest first; the first is what linecast() returns.
    std::vector<LinecastHit> linecast_all(Vec2 from, Vec2 to,
                                          std::uint32_t mask = kAllLayers) const;

    // --- Point queries ---
    /// The enabled shapes (sensors included) whose category bits meet `mask` and whose box
    /// holds the point, its edges included; in a fixed order of the shapes.
    std::vector<ShapeId> overlap_point(Vec2 point, std::uint32_t mask = kAllLayers) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
