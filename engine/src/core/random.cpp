#include "engine/core/random.hpp"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// PCG32 (XSH RR). The stream is fixed so the seed alone decides the sequence; it is stream 54,
// the one PCG's published sample outputs use, so those outputs can check this code.
constexpr std::uint64_t multiplier = 6364136223846793005ULL;
constexpr std::uint64_t increment = (54ULL << 1U) | 1U;

// 2^24 - 1: floats hold every step of a 24-bit grid exactly, so 0 and 1 are both reachable.
constexpr std::uint32_t unit_steps = (1U << 24) - 1;

}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * multiplier + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rotation) | (xorshifted << ((32U - rotation) & 31U));
}

std::uint64_t Random::below(std::uint64_t bound) {
    if (bound == 0 || bound > 0xFFFFFFFFULL) return next_u32();
    // Reject the low values that would make some results more frequent than others.
    const auto bound32 = static_cast<std::uint32_t>(bound);
    const std::uint32_t threshold = (0U - bound32) % bound32;
    for (;;) {
        const std::uint32_t r = next_u32();
        if (r >= threshold) return r % bound32;
    }
}

int Random::range_int_exclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

int Random::range_int_inclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    // The full int range spans 2^32 values, which below() takes as bound 0.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min +
                            static_cast<std::int64_t>(below(span == (1ULL << 32) ? 0 : span)));
}

float Random::value() {
    return static_cast<float>(below(unit_steps + 1ULL)) / static_cast<float>(unit_steps);
}

float Random::range_float(float min, float max) {
    if (min > max) std::swap(min, max);
    // In double so that even (-FLT_MAX, FLT_MAX) does not overflow; the clamp absorbs rounding.
    const double t = value();
    const double result = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
    return std::clamp(static_cast<float>(result), min, max);
}

}  // namespace engine
