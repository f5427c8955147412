#pragma once

namespace game {

/// Registers the level handler and the game manager with the engine's registry.
void register_flow_components();

}  // namespace game
