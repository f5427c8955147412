#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

std::vector<std::uint32_t> first_values(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.next_u32());
    return values;
}

TEST(RandomSequence, MatchesPcg32PublishedOutputsForSeed42) {
    // The sample outputs printed by PCG's own demo for seed 42, stream 54: runs recorded on one
    // machine replay on every other.
    Random random(42);
    const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(first_values(random, 6), expected);
}

TEST(RandomSequence, SameSeedSameSequenceAndReseedRestarts) {
    Random a(1234);
    Random b(1234);
    const auto from_a = first_values(a, 1000);
    EXPECT_EQ(from_a, first_values(b, 1000));

    a.reseed(1234);
    EXPECT_EQ(first_values(a, 1000), from_a);
    EXPECT_EQ(a.seed(), 1234u);

    Random other(1235);
    EXPECT_NE(first_values(other, 1000), from_a);
}

TEST(RandomIntegers, InclusiveReachesBothEndsAndStaysInside) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = random.range_int_inclusive(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomIntegers, ExclusiveNeverReturnsMaxButReachesEverythingBelow) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = random.range_int_exclusive(10, 14);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 14);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13}));
}

struct DegenerateRangeCase {
    const char* name;
    int min, max;
    int lowest_inclusive, highest_inclusive;  // what range_int_inclusive may return
    int lowest_exclusive, highest_exclusive;  // what range_int_exclusive may return
};

class RandomDegenerateRanges : public ::testing::TestWithParam<DegenerateRangeCase> {};

TEST_P(RandomDegenerateRanges, FollowTheDocumentedRule) {
    const auto& c = GetParam();
    Random random(99);
    std::set<int> inclusive, exclusive;
    for (int i = 0; i < 300; ++i) {
        inclusive.insert(random.range_int_inclusive(c.min, c.max));
        exclusive.insert(random.range_int_exclusive(c.min, c.max));
    }
    EXPECT_EQ(*inclusive.begin(), c.lowest_inclusive);
    EXPECT_EQ(*inclusive.rbegin(), c.highest_inclusive);
    EXPECT_EQ(*exclusive.begin(), c.lowest_exclusive);
    EXPECT_EQ(*exclusive.rbegin(), c.highest_exclusive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomDegenerateRanges,
    ::testing::Values(
        // min == max: the only value, also for the exclusive form (an empty range).
        DegenerateRangeCase{"equal_ends", 5, 5, 5, 5, 5, 5},
        // min > max: the ends are swapped; the larger one stays excluded.
        DegenerateRangeCase{"swapped_ends", 3, 1, 1, 3, 1, 2},
        DegenerateRangeCase{"adjacent_ends", 4, 5, 4, 5, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RandomIntegers, ExtremeRangesDoNotOverflow) {
    Random random(3);
    bool saw_negative = false, saw_positive = false;
    for (int i = 0; i < 200; ++i) {
        const int full = random.range_int_inclusive(INT_MIN, INT_MAX);
        saw_negative |= full < 0;
        saw_positive |= full > 0;
        EXPECT_NE(random.range_int_exclusive(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_EQ(random.range_int_exclusive(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
    EXPECT_TRUE(saw_negative);
    EXPECT_TRUE(saw_positive);
}

TEST(RandomFloats, StayInsideTheirRange) {
    Random random(11);
    for (int i = 0; i < 2000; ++i) {
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float v = random.range_float(-3.5f, 2.0f);
        ASSERT_GE(v, -3.5f);
        ASSERT_LE(v, 2.0f);
        const float swapped = random.range_float(2.0f, -3.5f);
        ASSERT_GE(swapped, -3.5f);
        ASSERT_LE(swapped, 2.0f);
        const float huge = random.range_float(-FLT_MAX, FLT_MAX);
        ASSERT_GE(huge, -FLT_MAX);
        ASSERT_LE(huge, FLT_MAX);
    }
    EXPECT_EQ(random.range_float(0.25f, 0.25f), 0.25f);
}

// Chi-squared against a uniform spread; with a fixed seed the outcome is always the same, and
// the bounds are loose enough (p < 0.001 for 9 degrees of freedom) to survive any change of seed.
double chi_squared(const std::array<int, 10>& counts, int total) {
    const double expected = total / 10.0;
    double sum = 0;
    for (int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

TEST(RandomUniformity, IntegersAndFloatsSpreadEvenly) {
    Random random(2024);
    constexpr int draws = 100000;
    std::array<int, 10> ints{}, floats{};
    for (int i = 0; i < draws; ++i) {
        ++ints[static_cast<std::size_t>(random.range_int_exclusive(0, 10))];
        const auto bucket = static_cast<std::size_t>(random.value() * 10.0f);
        ++floats[std::min<std::size_t>(bucket, 9)];
    }
    EXPECT_LT(chi_squared(ints, draws), 27.9);
    EXPECT_LT(chi_squared(floats, draws), 27.9);
}

TEST(RandomUniformity, LargeBoundsAreUnbiased) {
    // 3 * 2^29 does not divide 2^32: a plain modulo would make the top third of the range a
    // third less likely than each of the others (2/8 against 3/8).
    Random random(5);
    constexpr int bound = 3 << 29;
    std::array<int, 3> thirds{};
    constexpr int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int v = random.range_int_exclusive(0, bound);
        ++thirds[static_cast<std::size_t>(v / (bound / 3))];
    }
    for (int count : thirds) EXPECT_NEAR(count, draws / 3, draws / 30);
}

}  // namespace
