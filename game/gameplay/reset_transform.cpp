/*
 * While switched on, closes a fraction of the remaining distance to the goal each frame, so the
 * motion slows as it nears.
 */
#include "gameplay/reset_transform.hpp"

#include <algorithm>

#include <engine/core/runtime.hpp>
#include <engine/core/transform.hpp>

namespace game {

void ResetTransform::describe(engine::TypeBuilder<ResetTransform>& t) {
    t.setting("DoLerping", &ResetTransform::DoLerping);
    t.setting("lerpSpeed", &ResetTransform::lerpSpeed);
    t.setting("X", &ResetTransform::X);
    t.setting("Y", &ResetTransform::Y);
    t.setting("Z", &ResetTransform::Z);
}

void ResetTransform::Update() {
    if (!DoLerping) return;
    // At lerpSpeed 5 a 0.02 s frame gives 0.1; the cap of 1 stops a long frame from overshooting.
    const float t = std::clamp(lerpSpeed * engine::time().delta_time(), 0.0f, 1.0f);
    const engine::Vec3 p = transform().local_position();
    const engine::Vec3 goal{X, Y, Z};
    transform().set_local_position(p + (goal - p) * t);
}

}  // namespace game
