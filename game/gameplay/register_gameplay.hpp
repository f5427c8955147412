#pragma once

namespace game {

/// Registers the rope, the dragging hand and the hand rotation with the engine's registry.
void register_gameplay_components();

}  // namespace game
