#pragma once
// The four directions a swipe of the pointer is classified into.
#include <cstdint>
#include <utility>

#include "engine/core/registry.hpp"

namespace game {

enum class SwipeDirection : std::int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::SwipeDirection> {
    static constexpr std::pair<game::SwipeDirection, const char*> values[] = {
        {game::SwipeDirection::Up, "Up"},
        {game::SwipeDirection::Down, "Down"},
        {game::SwipeDirection::Left, "Left"},
        {game::SwipeDirection::Right, "Right"},
    };
};
