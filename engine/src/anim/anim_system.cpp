/*
 * Registers the Animator component in the global registry under its name.
 */
#include "engine/anim/anim_system.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"

namespace engine {

void register_anim_components() {
    Registry::global().add<Animator>("Animator");
}

}  // namespace engine
