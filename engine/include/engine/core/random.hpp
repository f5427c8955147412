#pragma once
// The game's one seeded random source (`--seed N`). It uses PCG32 and its own bounded integers,
// never the standard distributions, so a seed gives the same run with every compiler and library.
//
// The ends of a range may be given in either order: (5, 1) means the same range as (1, 5).
// For range_int_exclusive the larger end is the excluded one, and an empty range (both ends
// equal) returns that value.
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    /// 32 uniformly distributed bits.
    std::uint32_t next_u32();
    /// [min, max): max is never returned.
    int range_int_exclusive(int min, int max);
    /// [min, max]: both ends can be returned.
    int range_int_inclusive(int min, int max);
    /// [min, max]: both ends can be returned.
    float range_float(float min, float max);
    /// [0, 1]: both ends can be returned.
    float value();

  private:
    /// Unbiased value in [0, bound); bound 0 stands for 2^32.
    std::uint64_t below(std::uint64_t bound);

    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace engine
