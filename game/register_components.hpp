#pragma once

namespace game {

/// Registers every game component type with the engine's registry (scene files name them).
void register_components();

}  // namespace game
