/*
 * Computes a collider's box in the frame of the body that carries it, and compares two such boxes
 * with a tolerance. A box on the body's own object needs only the scale, while one on another
 * object goes through world space.
 */
#include "physics/components/box_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider.hpp"

namespace engine::physics {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kGeometryNoise = 1e-6f;

// The tolerance is relative above 1 and absolute below it: 1e-4 at 100, but 1e-6 at 0.01.
bool close(float a, float b) {
    return std::abs(a - b) <= kGeometryNoise * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
}

}  // namespace

bool BoxGeometry::near(const BoxGeometry& other) const {
    return close(size.x, other.size.x) && close(size.y, other.size.y) &&
           close(centre.x, other.centre.x) && close(centre.y, other.centre.y) &&
           close(angle, other.angle);
}

float z_radians(Quat rotation) {
    return rotation.z_degrees() * kDegreesToRadians;
}

BoxGeometry box_geometry(const BoxCollider& collider, const GameObject& body_object) {
    const Transform& own = collider.transform();
    const Vec3 scale = own.lossy_scale();
    BoxGeometry geometry;
    // A mirrored object (negative scale) mirrors the centre; the box itself stays a box.
    geometry.size = {std::abs(collider.size.x * scale.x), std::abs(collider.size.y * scale.y)};
    // The body already has this object's position and angle, so the angle stays 0.
    if (&collider.game_object() == &body_object) {
        geometry.centre = {collider.center.x * scale.x, collider.center.y * scale.y};
        return geometry;
    }
    const Transform& body = body_object.transform();
    const float body_angle = z_radians(body.rotation());
    const Vec2 offset = own.transform_point(collider.center).xy() - body.position().xy();
    // Turns the world offset back by the body's angle. For a body at 90 degrees, an offset of (0,
    // 3) gives c = 0 and s = -1, hence a centre of (3, 0).
    const float c = std::cos(-body_angle), s = std::sin(-body_angle);
    geometry.centre = {c * offset.x - s * offset.y, s * offset.x + c * offset.y};
    geometry.angle = z_radians(own.rotation()) - body_angle;
    return geometry;
}

}  // namespace engine::physics
