#pragma once

namespace engine {

/// Registers Animator with the scene loader.
void register_anim_components();

}  // namespace engine
