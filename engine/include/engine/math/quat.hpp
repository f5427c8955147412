#pragma once
// Rotation as a unit quaternion. The game only turns things about z, but scene data and
// stored transforms carry full rotations.
#include <cmath>

#include "engine/math/vec.hpp"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;

    static Quat identity() { return {}; }
    /// Rotation of `degrees` about the z axis (counter-clockwise seen from +z).
    static Quat from_z_degrees(float degrees) {
        const float half = degrees * 3.14159265358979f / 360.0f;
        return {0, 0, std::sin(half), std::cos(half)};
    }
    /// Rotation from Euler angles in degrees, applied z, then x, then y.
    static Quat from_euler(Vec3 deg) {
        constexpr float k = 3.14159265358979f / 360.0f;
        const float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
        const float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
        const float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
        Quat q;
        q.w = cx * cy * cz + sx * sy * sz;
        q.x = sx * cy * cz + cx * sy * sz;
        q.y = cx * sy * cz - sx * cy * sz;
        q.z = cx * cy * sz - sx * sy * cz;
        return q;
    }
    /// Angle about z in degrees, for a rotation that turns only about z.
    float z_degrees() const {
        return std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * 57.2957795f;
    }

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        const Vec3 q{x, y, z};
        const Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }

  private:
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

}  // namespace engine
