#pragma once
// Sums of stored numbers that a damaged or edited store may hold at the limits of an int:
// they stop at the limit instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

/// a + b, held at the int's limits.
constexpr int saturating_add(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace game
