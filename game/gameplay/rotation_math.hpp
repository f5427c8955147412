#pragma once
// Rotation helpers the hand's turning needs beyond the engine's quaternion.
#include <algorithm>
#include <cmath>

#include "engine/math/quat.hpp"

namespace game {

/// Normalised linear interpolation from `from` to `to` along the shorter way round; `t` is
/// limited to 0..1. Returns `to` when the blend degenerates (opposite rotations at t = 0.5).
inline engine::Quat nlerp(engine::Quat from, engine::Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    engine::Quat q{from.x + (sign * to.x - from.x) * t, from.y + (sign * to.y - from.y) * t,
                   from.z + (sign * to.z - from.z) * t, from.w + (sign * to.w - from.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 1e-12f)) return to;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace game
