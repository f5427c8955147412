#include "gameplay/rounding.hpp"

#include <cmath>

namespace game {

double round_half_even(double value, int decimals) {
    // From 1e16 on a double has no fractional digits left to round.
    constexpr double kNoFractionLimit = 1e16;
    if (decimals < 0 || decimals > 15 || !(std::fabs(value) < kNoFractionLimit)) return value;
    const double scale = std::pow(10.0, decimals);
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return std::nearbyint(value * scale) / scale;
}

}  // namespace game
