#pragma once

namespace game {

/// Registers the splash, menu and level-selection components with the engine's registry.
void register_frontend_components();

}  // namespace game
