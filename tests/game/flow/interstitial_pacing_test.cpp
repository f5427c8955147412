// Which won and lost levels ask the ad manager for an interstitial.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "flow/stored_keys.hpp"
#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

// Checks when a finished level leads to a request for an interstitial. The modulo is tested by
// itself first; then asks_for_interstitial plays one win or loss and reports whether the ad
// manager was asked, under varying settings. The loss tests call it repeatedly on one world,
// because failCount carries over from one loss to the next. The last test follows a loaded ad
// until it is shown.
struct ModCase {
    int x, f, expected;
};

// The result takes the sign of x, so -7 mod 3 is -1 while 7 mod -3 is 1. A zero divisor hands x
// back, and -1 gives 0; plain % is undefined for a zero divisor and for INT_MIN % -1.
TEST(FlowPacingMod, KeepsTheSignOfTheLevelAndTreatsZeroAndMinusOne) {
    const ModCase cases[] = {
        {7, 3, 1}, {9, 3, 0},  {-7, 3, -1},      {7, -3, 1}, {5, 0, 5},
        {0, 0, 0}, {6, -1, 0}, {INT_MIN, -1, 0}, {10, 5, 0}, {11, 5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pacing_mod(c.x, c.f), c.expected) << c.x << " mod " << c.f;
}

/// Plays one outcome of `level` (for a loss: with "CurrentLevel" at `level`) and returns whether
/// the ad manager was asked for an interstitial.
bool asks_for_interstitial(LevelWorld& w, bool win, int level) {
    // The loss rule goes by the stored level, not the open one: for level 5 the key holds 5 while
    // level 6 is played.
    if (!win) keys::CurrentLevel.set(level);
    w.open_level(win ? level : level + 1);
    // Cleared after the level opens and before the outcome, so a true value at the end comes from
    // this win or loss.
    w.ads->AppOpenAdToLoad = false;
    if (win)
        w.handler().Level_Complete();
    else
        w.handler().Level_Failed();
    w.seconds_until([&] { return w.manager().LevelComplete; });
    return w.ads->AppOpenAdToLoad;
}

struct WinCase {
    const char* name;
    int frequency;
    int level;
    bool enabled;
    bool data_fetched;
    bool asks;
};

std::ostream& operator<<(std::ostream& os, const WinCase& c) {
    return os << c.name;
}

class FlowWinPacing : public ::testing::TestWithParam<WinCase> {};

TEST_P(FlowWinPacing, AsksOnlyWhenEveryRuleHolds) {
    const WinCase& c = GetParam();
    LevelWorld w;
    w.ads->interstitialWinFrequency = c.frequency;
    w.ads->isInterstitialWinEnabled = c.enabled;
    w.ads->isDataFetched = c.data_fetched;
    EXPECT_EQ(asks_for_interstitial(w, /*win=*/true, c.level), c.asks);
    EXPECT_EQ(w.ads->failCount, 0);
}

// A win asks when level mod frequency is 0: 9 mod 3 asks, 4 mod 3 leaves 1 and does not. Frequency
// 0 gives the level back, 3 or 5, so it does not ask. Frequency -1 gives 0 for any level, so the
// row at level 2 shows that low levels are refused separately.
INSTANTIATE_TEST_SUITE_P(Wins, FlowWinPacing,
                         ::testing::Values(WinCase{"every_third_at_3", 3, 3, true, true, true},
                                           WinCase{"every_third_at_4", 3, 4, true, true, false},
                                           WinCase{"every_third_at_9", 3, 9, true, true, true},
                                           WinCase{"never_at_level_2", -1, 2, true, true, false},
                                           WinCase{"zero_at_3", 0, 3, true, true, false},
                                           WinCase{"zero_at_5", 0, 5, true, true, false},
                                           WinCase{"minus_one_at_3", -1, 3, true, true, true},
                                           WinCase{"minus_one_at_8", -1, 8, true, true, true},
                                           WinCase{"every_fifth_at_10", 5, 10, true, true, true},
                                           WinCase{"disabled", 3, 3, false, true, false},
                                           WinCase{"not_configured", 3, 3, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlowLossPacing : ::testing::Test {
    LevelWorld w;
    void SetUp() override {
        w.ads->isDataFetched = true;
        w.ads->isInterstitialFailEnabled = true;
        w.ads->interstitialFailFrequency = 2;
    }
};

// With frequency 2 the first loss only raises the count to 1; the second reaches 2, asks and
// resets it to 0, so the third starts again at 1.
TEST_F(FlowLossPacing, EverySecondLossShowsAnInterstitial) {
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 1);
    EXPECT_TRUE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 0);
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 1);
}

TEST_F(FlowLossPacing, AWinInBetweenStartsTheCountAgain) {
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    w.ads->interstitialWinFrequency = 0;  // no ad after the win
    // The win clears failCount even though it asks for no ad itself.
    EXPECT_FALSE(asks_for_interstitial(w, true, 5));
    EXPECT_EQ(w.ads->failCount, 0);
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 1);
}

// Frequency 1 would ask on each loss, so the stored level 2 is what prevents it; without an ask
// the count is not reset and reaches 2.
TEST_F(FlowLossPacing, NoInterstitialWhileTheLastLevelIsTwoOrBelow) {
    w.ads->interstitialFailFrequency = 1;
    EXPECT_FALSE(asks_for_interstitial(w, false, 2));
    EXPECT_FALSE(asks_for_interstitial(w, false, 2));
    EXPECT_EQ(w.ads->failCount, 2);
}

// Each loss has one of the two flags off, and the count still runs on from 1 to 2.
TEST_F(FlowLossPacing, DisabledOrUnconfiguredLossesOnlyCount) {
    w.ads->interstitialFailFrequency = 1;
    w.ads->isInterstitialFailEnabled = false;
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    w.ads->isInterstitialFailEnabled = true;
    w.ads->isDataFetched = false;
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 2);
}

TEST(FlowLossPacingOffline, LossesCountWithoutNetworkButAskForNothing) {
    LevelWorld w({.offline = true});
    w.ads->isDataFetched = true;
    w.ads->isInterstitialFailEnabled = true;
    w.ads->interstitialFailFrequency = 1;
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_FALSE(asks_for_interstitial(w, false, 5));
    EXPECT_EQ(w.ads->failCount, 2);
}

TEST(FlowInterstitial, AReadyInterstitialIsShownAfterTheOverlay) {
    LevelWorld w;
    w.ads->isDataFetched = true;
    w.ads->isInterstitialWinEnabled = true;
    w.ads->interstitialWinFrequency = 3;
    w.ads->RequestInterstitialAd();
    // The request gets one frame to fill, and the assert below stops the test if no ad is ready.
    w.run_frames(1);
    TestInterstitial* ad = w.network->last();
    ASSERT_TRUE(ad && w.ads->interstitial_ready());
    w.open_level(6);
    w.handler().Level_Complete();
    // Asked for 1 s after the win, shown after the 1.5 s overlay; the panel came at 2 s.
    const double shown = w.seconds_until([&] { return ad->shows > 0; });
    EXPECT_NEAR(shown, 2.5, 2 * LevelWorld::kDt);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(w.object("WonPanel").active_self());
}

}  // namespace
}  // namespace game::test
