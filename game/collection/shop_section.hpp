#pragma once
// The section a collection item belongs to. Only DailyReward changes behaviour (such a hand is
// unlocked by the calendar alone); the screen groups locked hands by their video count.
#include <cstdint>
#include <utility>

#include "engine/core/registry.hpp"

namespace game {

enum class ShopSection : std::int32_t { Free = 0, Quick = 1, Epic = 2, DailyReward = 3 };

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ShopSection> {
    static constexpr std::pair<game::ShopSection, const char*> values[] = {
        {game::ShopSection::Free, "Free"},
        {game::ShopSection::Quick, "Quick"},
        {game::ShopSection::Epic, "Epic"},
        {game::ShopSection::DailyReward, "DailyReward"}};
};
}  // namespace engine
