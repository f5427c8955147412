#pragma once
// Decimal rounding of distances the way the rope's wrap test needs it.

namespace game {

/// `value` rounded to `decimals` places (0..15), halves going to the even digit. Values too
/// large to carry a fraction come back unchanged.
double round_half_even(double value, int decimals);

}  // namespace game
