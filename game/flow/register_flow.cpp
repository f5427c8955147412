/*
 * Adds the level flow's component types to the global registry, each under a fixed name string.
 */
#include "flow/register_flow.hpp"

#include "engine/core/registry.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_handler.hpp"

namespace game {

void register_flow_components() {
    engine::Registry::global().add<LevelHandler>("LevelHandler");
    engine::Registry::global().add<GameManager>("GameManager");
}

}  // namespace game
