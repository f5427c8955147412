// Fuzzes the reader of the stored week of daily rewards: a refusal always says why, and a week
// that reads writes back to a text that reads as the same week.
#include <cstddef>
#include <cstdint>
#include <string>

#include "calendar/weekly_rewards.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const game::WeeklyRewardsRead read = game::parse_weekly_rewards(text);
    if (read.unreadable) {
        if (read.reason.empty() || !read.rewards.empty()) __builtin_trap();
        return 0;
    }
    const game::WeeklyRewardsRead again =
        game::parse_weekly_rewards(game::weekly_rewards_json(read.rewards));
    if (again.unreadable || again.rewards != read.rewards) __builtin_trap();
    return 0;
}
