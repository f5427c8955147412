/*
 * Adds the rope, the hand components, the loss effect and the hint route to the engine's global
 * registry, each under a string equal to its class name.
 */
#include "gameplay/register_gameplay.hpp"

#include "engine/core/registry.hpp"
#include "gameplay/dragging_hand.hpp"
#include "gameplay/hand_rotation.hpp"
#include "gameplay/hint_route.hpp"
#include "gameplay/loss_effect.hpp"
#include "gameplay/rope.hpp"

namespace game {

void register_gameplay_components() {
    auto& registry = engine::Registry::global();
    registry.add<Rope>("Rope");
    registry.add<DraggingHand>("DraggingHand");
    registry.add<HandRotation>("HandRotation");
    registry.add<LossEffect>("LossEffect");
    registry.add<HintRoute>("HintRoute");
}

}  // namespace game
