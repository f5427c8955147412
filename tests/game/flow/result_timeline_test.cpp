// When the result panel appears after a win or a loss, and when the interstitial is asked for,
// with and without network, ad manager and a ready interstitial.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>

#include "flow/stored_keys.hpp"
#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

constexpr double kFrame = LevelWorld::kDt;

struct TimelineCase {
    const char* name;
    bool win;
    int current_level;  // a win stores the level itself; a loss reads what is stored
    bool with_ads_manager;
    bool offline;
    bool interstitial_ready;
    double panel_after;     // seconds
    double ad_asked_after;  // seconds, or < 0 when no interstitial is asked for
};

std::ostream& operator<<(std::ostream& os, const TimelineCase& c) {
    return os << c.name;
}

class FlowTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(FlowTimeline, PanelAndInterstitialComeOnTime) {
    const TimelineCase& c = GetParam();
    LevelWorld w({.with_ads_manager = c.with_ads_manager, .offline = c.offline});
    if (!c.win) keys::CurrentLevel.set(c.current_level);
    w.open_level(c.win ? c.current_level : c.current_level + 1);
    if (w.ads) {
        // Every interstitial rule holds; only the level number, the network and the loaded ad
        // differ between the cases.
        w.ads->isDataFetched = true;
        w.ads->isInterstitialWinEnabled = true;
        w.ads->isInterstitialFailEnabled = true;
        w.ads->interstitialWinFrequency = 3;
        w.ads->interstitialFailFrequency = 1;
        if (c.interstitial_ready) {
            w.ads->RequestInterstitialAd();
            w.run_frames(1);
            ASSERT_TRUE(w.ads->interstitial_ready());
        }
    }
    auto& panel = w.object(c.win ? "WonPanel" : "LostPanel");
    auto& other = w.object(c.win ? "LostPanel" : "WonPanel");

    if (c.win)
        w.handler().Level_Complete();
    else
        w.handler().Level_Failed();

    double asked = -1;
    const double shown = w.seconds_until([&] {
        if (asked < 0 && w.ads && w.ads->AppOpenAdToLoad) asked = w.rt.time().time();
        return panel.active_self();
    });
    const double start = w.rt.time().time() - shown;
    ASSERT_GT(shown, 0) << "the panel never came";
    // Every wait is a whole number of frames: within half a frame tells 0.4 s from 0.36 s.
    EXPECT_NEAR(shown, c.panel_after, kFrame / 2);
    if (c.ad_asked_after < 0)
        EXPECT_LT(asked, 0) << "an interstitial was asked for";
    else
        EXPECT_NEAR(asked - start, c.ad_asked_after, kFrame / 2);

    EXPECT_FALSE(other.active_self());
    EXPECT_FALSE(w.object("HUD").active_self());
    EXPECT_TRUE(w.manager().LevelComplete);
    EXPECT_EQ(w.manager().panel(), c.win ? LevelOutcome::Won : LevelOutcome::Lost);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FlowTimeline,
    ::testing::Values(
        // name, win, CL, ads manager, offline, ready, panel after, ad asked after
        TimelineCase{"win_no_ad_loaded", true, 3, true, false, false, 1.0, 0.0},
        TimelineCase{"win_ad_ready", true, 3, true, false, true, 2.0, 1.0},
        TimelineCase{"win_ad_ready_not_a_multiple", true, 4, true, false, true, 1.0, -1},
        TimelineCase{"win_without_ad_manager", true, 3, false, false, false, 1.4, -1},
        TimelineCase{"win_offline", true, 3, true, true, true, 1.0, -1},
        TimelineCase{"loss_cl6_ad_ready", false, 6, true, false, true, 2.0, 1.0},
        TimelineCase{"loss_cl5_ad_ready", false, 5, true, false, true, 1.0, 0.0},
        TimelineCase{"loss_without_ad_manager", false, 5, false, false, false, 1.4, -1},
        TimelineCase{"loss_offline", false, 6, true, true, true, 1.0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowTimeline, TheWonPanelStoresTheLevelAsCompleted) {
    LevelWorld w;
    w.open_level(7);
    w.handler().Level_Complete();
    w.run_frames(30);
    EXPECT_EQ(keys::LevelCompleted("Level07").get(), 0) << "stored with the panel, not before";
    w.seconds_until([&] { return w.object("WonPanel").active_self(); });
    EXPECT_EQ(keys::LevelCompleted("Level07").get(), 1);
}

TEST(FlowTimeline, TheLossEventCarriesTheNextLevelNumber) {
    // The stored level may be anything in a damaged store: at its limits the number saturates.
    const struct {
        int stored;
        const char* event;
    } cases[] = {
        {7, "level_failed_8"},
        {std::numeric_limits<int>::max(), "level_failed_2147483647"},
        {std::numeric_limits<int>::min(), "level_failed_-2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        LevelWorld w;
        keys::CurrentLevel.set(c.stored);
        w.open_level(8);
        w.handler().Level_Failed();
        w.seconds_until([&] { return w.object("LostPanel").active_self(); });
        const auto names = w.analytics->event_names();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), c.event);
    }
}

TEST(FlowTimeline, NoLossEventWithoutAnAdManager) {
    LevelWorld w({.with_ads_manager = false});
    keys::CurrentLevel.set(7);
    w.open_level(8);
    w.handler().Level_Failed();
    w.seconds_until([&] { return w.object("LostPanel").active_self(); });
    EXPECT_TRUE(w.analytics->events().empty());
}

TEST(FlowTimeline, AnAdManagerGoneDuringTheWaitIsNotTouched) {
    LevelWorld w;
    keys::CurrentLevel.set(7);
    w.open_level(8);
    w.ads->isDataFetched = true;
    w.ads->isInterstitialFailEnabled = true;
    w.handler().Level_Failed();
    engine::destroy(w.ads->game_object());
    const double shown = w.seconds_until([&] { return w.object("LostPanel").active_self(); });
    EXPECT_NEAR(shown, 1.0, 2 * kFrame);
    const auto names = w.analytics->event_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_failed_8"), 0);
}

TEST(FlowTimeline, RopeStateFollowsTheOutcome) {
    LevelWorld w;
    w.open_level(4);
    w.handler().Level_Complete();
    EXPECT_EQ(w.rope().PlayerState, Player::Completed);
    w.handler().Level_Failed();
    EXPECT_EQ(w.rope().PlayerState, Player::Failed);
}

}  // namespace
}  // namespace game::test
