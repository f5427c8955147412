/*
 * Scans the enum's name table linearly; a value with no entry yields "Unknown".
 */
#include "gameplay/player.hpp"

namespace game {

const char* player_state_name(Player state) {
    for (const auto& [value, name] : engine::EnumNames<Player>::values)
        if (value == state) return name;
    return "Unknown";
}

}  // namespace game
