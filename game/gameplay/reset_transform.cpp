#include "gameplay/reset_transform.hpp"

#include <algorithm>

#include <engine/core/runtime.hpp>
#include <engine/core/transform.hpp>

namespace game {

void ResetTransform::describe(engine::TypeBuilder<ResetTransform>& t) {
    t.field("DoLerping", &ResetTransform::DoLerping);
    t.field("lerpSpeed", &ResetTransform::lerpSpeed);
    t.field("X", &ResetTransform::X);
    t.field("Y", &ResetTransform::Y);
    t.field("Z", &ResetTransform::Z);
}

void ResetTransform::Update() {
    if (!DoLerping) return;
    const float t = std::clamp(lerpSpeed * engine::time().delta_time(), 0.0f, 1.0f);
    const engine::Vec3 p = transform().local_position();
    const engine::Vec3 goal{X, Y, Z};
    transform().set_local_position(p + (goal - p) * t);
}

}  // namespace game
