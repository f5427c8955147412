#pragma once
// Renders a recipe's notes into samples and keeps the mix below full scale.
#include <vector>

#include "recipe.hpp"

namespace sound_synth {

/// Highest peak a mix may reach (about -1 dBFS); a louder mix is scaled down as a whole, so
/// the sum of the voices never clips.
constexpr double kPeakLimit = 0.89;

struct Rendered {
    std::vector<float> samples;  // recipe.length of them, in [-kPeakLimit, kPeakLimit]
    double gain = 1;             // what the limiter applied (1: the mix was quiet enough)
};

/// `seed` drives the noise wave, so a recipe sounds the same on every build.
Rendered render(const Recipe& recipe, unsigned seed);

}  // namespace sound_synth
