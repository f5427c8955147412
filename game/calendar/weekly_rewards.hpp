#pragma once
// The stored week ("weeklyRewards"): JSON without spaces, {"rewards":[...seven days...]}, each
// day's members in the order day, isHand, handId, isHint, hintCount, isBonusHand, bonusHandId,
// isBonusHint, bonusHintCount; and the generator of a new week.
#include <string>
#include <vector>

#include "calendar/daily_reward.hpp"

namespace engine {
class Random;
}

namespace game {

inline constexpr int kDaysInWeek = 7;

struct WeeklyRewardsRead {
    std::vector<DailyReward> rewards;
    /// The text was not a week: not JSON, not an object with a `rewards` array of seven
    /// objects, or a member of the wrong kind. `rewards` is then empty.
    bool unreadable = false;
    std::string reason;
};

std::string weekly_rewards_json(const std::vector<DailyReward>& rewards);
/// Missing members of a day read as false, 0 and empty.
WeeklyRewardsRead parse_weekly_rewards(const std::string& text);

/// Ids of `all` that are not in `claimed`, in the order of `all`, each once.
std::vector<std::string> free_hands(const std::vector<std::string>& all,
                                    const std::vector<std::string>& claimed);

/// A new week. Up to four free hands are drawn in random order; days 2, 4, 6 and 7 take them in
/// turn while they last. Day 1 gives one hint, days 3 and 5 two; a hand day without a hand gives
/// two hints; day 7 gives its hand with two hints, or without one two hints and two extra hints.
std::vector<DailyReward> generate_week(const std::vector<std::string>& all,
                                       const std::vector<std::string>& claimed,
                                       engine::Random& random);

}  // namespace game
