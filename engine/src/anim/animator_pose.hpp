#pragma once
// Sampling an animator state at a time and posing an object with the result.
#include "engine/anim/animator_state.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

/// Sets every property that `state`'s keys animate on `object` (its transform, and the colour
/// of its SpriteRenderers and Images) to the value at `time` seconds into the state.
void pose_object(const AnimatorState& state, float time, GameObject& object);

}  // namespace engine
