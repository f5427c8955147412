#pragma once
// One day of the calendar's week, and the authored picture of a hand the calendar gives.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/registry.hpp"

namespace game {

struct DailyReward {
    /// 1 to 7.
    std::int32_t day = 0;
    bool isHand = false;
    /// Empty when the day gives no hand.
    std::string handId;
    bool isHint = false;
    std::int32_t hintCount = 0;
    bool isBonusHand = false;
    std::string bonusHandId;
    bool isBonusHint = false;
    std::int32_t bonusHintCount = 0;

    bool operator==(const DailyReward&) const = default;
};

/// Which picture the calendar shows for a hand: `icon` is a sprite path ("OpenHands/hand_3").
struct HandIconData {
    std::string handId;
    std::string icon;
};

}  // namespace game

template <>
struct engine::RecordFields<game::DailyReward> {
    static constexpr auto fields =
        std::tuple{engine::record_field("day", &game::DailyReward::day),
                   engine::record_field("isHand", &game::DailyReward::isHand),
                   engine::record_field("handId", &game::DailyReward::handId),
                   engine::record_field("isHint", &game::DailyReward::isHint),
                   engine::record_field("hintCount", &game::DailyReward::hintCount),
                   engine::record_field("isBonusHand", &game::DailyReward::isBonusHand),
                   engine::record_field("bonusHandId", &game::DailyReward::bonusHandId),
                   engine::record_field("isBonusHint", &game::DailyReward::isBonusHint),
                   engine::record_field("bonusHintCount", &game::DailyReward::bonusHintCount)};
};

template <>
struct engine::RecordFields<game::HandIconData> {
    static constexpr auto fields =
        std::tuple{engine::record_field("handId", &game::HandIconData::handId),
                   engine::record_field("icon", &game::HandIconData::icon)};
};
