#pragma once

namespace game {

/// Registers the small scene behaviours (spinners, easing, timed panels, camera fitting).
void register_behaviours();

}  // namespace game
