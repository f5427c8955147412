#pragma once
// Copies a live object tree, as a screen that builds a list of tiles from one template does.
//
// The copy gets the original's names, tags, layers, active flags, local transforms and, for
// every registered component, its enabled flag and its settings (the fields a scene file can
// set), read off the original as they stand now. A reference that points into the original
// tree points at the matching part of the copy; one that points elsewhere keeps its target.
// Run-time state is not copied: the copy's components start fresh, with Awake and OnEnable
// run once the whole copy is in place (when its parent is shown in a running scene).
#include "engine/core/game_object.hpp"

namespace engine {

/// Makes the copy the last child of `parent` and returns it. A component of a type that was
/// never registered cannot be copied; it is left out with an error line naming it.
GameObject& instantiate(const GameObject& original, GameObject& parent);

}  // namespace engine
