/*
 * Adds the calendar's components to the global engine registry, each under its class name as a
 * string, when called rather than at static initialisation.
 */
#include "calendar/register_calendar.hpp"

#include "calendar/daily_reward_manager.hpp"
#include "calendar/day_card.hpp"
#include "calendar/reward_card_ui.hpp"
#include "engine/core/registry.hpp"

namespace game {

void register_calendar_components() {
    auto& registry = engine::Registry::global();
    registry.add<DailyRewardManager>("DailyRewardManager");
    registry.add<RewardCardUI>("RewardCardUI");
    registry.add<DayCard>("DayCard");
}

}  // namespace game
