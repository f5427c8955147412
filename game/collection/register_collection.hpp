#pragma once

namespace game {

/// Registers the hand collection's component types.
void register_collection_components();

}  // namespace game
