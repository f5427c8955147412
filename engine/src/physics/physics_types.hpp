#pragma once
// Plain values exchanged with the physics world: handles, creation settings, contact events and
// line-cast hits. Angles are in radians, counter-clockwise; lengths in world units.
#include "engine/math/vec.hpp"

#include <cstdint>
#include <limits>

namespace engine::physics {

/// Every layer; a shape on layer n has category bit (1u << n).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

inline constexpr float kDefaultFixedStep = 1.0f / 60.0f;
/// A long frame (a breakpoint, a window drag) runs at most this many fixed steps; the rest of
/// the time is dropped so the simulation never spirals behind the clock.
inline constexpr int kDefaultMaxStepsPerFrame = 4;

/// A line-cast hit this close to the cast's end point is no obstruction. The rope casts from the
/// hand toward its own bend points, which are earlier hit points lying on an obstacle's surface;
/// without this the surface holding the bend would always block the cast and the rope could
/// never come loose. It is ten times kLinecastSkin so that a point on that surface still counts
/// as the end even when the line reaches it at a slant, and far below any visible distance.
inline constexpr float kLinecastEndTolerance = 1e-4f;

/// Line casts treat every box as grown by this much on each side. It closes the float cracks
/// between boxes that touch (a seam computed as `centre + half` rarely matches the neighbour's
/// edge bit for bit) and turns an exact graze of a corner or a face into a hit, always. It is a
/// few float steps at coordinates around 100, far below anything the player sees.
inline constexpr float kLinecastSkin = 1e-5f;

enum class BodyType : std::uint8_t { static_body, kinematic_body, dynamic_body };

inline constexpr std::uint32_t kInvalidSlot = std::numeric_limits<std::uint32_t>::max();

/// Refers to a body; goes stale (and is refused with a message) once the body is destroyed.
struct BodyId {
    std::uint32_t slot = kInvalidSlot;
    std::uint32_t generation = 0;
    constexpr bool operator==(const BodyId&) const = default;
};

/// Refers to a shape; goes stale once the shape or its body is destroyed.
struct ShapeId {
    std::uint32_t slot = kInvalidSlot;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ShapeId&) const = default;
};

struct BodyDef {
    BodyType type = BodyType::static_body;
    Vec2 position;
    float angle = 0;  // radians
    std::uint64_t user = 0;
    /// The game's bodies never spin: contacts push them but do not turn them.
    bool fixed_rotation = true;
    float gravity_scale = 1;
    float linear_damping = 0;
    bool allow_sleep = true;
};

struct BoxShapeDef {
    Vec2 size{1, 1};                  // full width and height
    Vec2 centre;                      // in the body's frame
    float angle = 0;                  // radians, in the body's frame
    std::uint32_t category_bits = 1;  // one bit per layer 0-31
    std::uint32_t mask_bits = kAllLayers;
    bool sensor = false;
    float density = 1;
    float friction = 0.2f;
    float restitution = 0;
    std::uint64_t user = 0;
};

struct BodyTransform {
    Vec2 position;
    float angle = 0;  // radians
};

struct ContactEvent {
    enum class Kind : std::uint8_t { begin, end };
    Kind kind = Kind::begin;
    std::uint64_t shape_user_a = 0;
    std::uint64_t shape_user_b = 0;
    std::uint64_t body_user_a = 0;
    std::uint64_t body_user_b = 0;
    ShapeId shape_a;
    ShapeId shape_b;
    BodyId body_a;
    BodyId body_b;
};

struct LinecastHit {
    Vec2 point;          // where the line first touches the shape
    float fraction = 0;  // 0 at `from`, 1 at `to`
    Vec2 normal;         // unit, pointing out of the shape at the face that was hit
    std::uint64_t shape_user = 0;
    std::uint64_t body_user = 0;
    ShapeId shape;
    BodyId body;
};

}  // namespace engine::physics
