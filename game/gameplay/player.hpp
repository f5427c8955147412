#pragma once
// The play state of the rope-and-hand. A status others read and write; nothing branches on it.
#include <cstdint>
#include <utility>

#include "engine/core/registry.hpp"

namespace game {

enum class Player : std::int32_t {
    Default = 0,
    Playing = 1,
    Paused = 2,
    Completed = 3,
    Failed = 4,
    ZodedHandMoving = 5,
};

}  // namespace game

template <>
struct engine::EnumNames<game::Player> {
    static constexpr std::pair<game::Player, const char*> values[] = {
        {game::Player::Default, "Default"}, {game::Player::Playing, "Playing"},
        {game::Player::Paused, "Paused"},   {game::Player::Completed, "Completed"},
        {game::Player::Failed, "Failed"},   {game::Player::ZodedHandMoving, "ZodedHandMoving"},
    };
};

namespace game {

/// The name a state is written under in scene files and state reports.
const char* player_state_name(Player state);

}  // namespace game
