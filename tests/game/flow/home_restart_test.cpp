// Leaving a level: home (only while the hand is free) and restart.
#include <gtest/gtest.h>

#include <ostream>

#include "flow/stored_keys.hpp"
#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

// Calls the manager's Home and Restart on an opened level and times what follows. FlowHome runs
// one body over several hand states: it sets the rope's flags once the level is open, calls Home
// and waits for the menu scene. The late test raises the hazard flag after Home, and the restart
// tests watch for the old level handler to disappear.
struct HomeCase {
    const char* name;
    bool running_back;     // the hand has grabbed the goal (ResetHandPosition)
    bool lost;             // the level was lost first
    bool hand_hit_hazard;  // the hand itself touched the hazard (LevelFail)
    bool leaves;
};

std::ostream& operator<<(std::ostream& os, const HomeCase& c) {
    return os << c.name;
}

class FlowHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(FlowHome, LeavesOnlyWhileTheHandIsFree) {
    const HomeCase& c = GetParam();
    LevelWorld w;
    keys::Sound.set(1);
    w.open_level(5);
    w.rope().ResetHandPosition = c.running_back;
    w.rope().LevelFail = c.hand_hit_hazard;
    if (c.lost) {
        w.handler().Level_Failed();
        w.seconds_until([&] { return w.object("LostPanel").active_self(); });
    }
    w.rt.time().set_time_scale(0);  // a paused level still goes home

    w.manager().Home();

    EXPECT_EQ(keys::ComesFromGamePlay.get(), 1) << "written in every case";
    EXPECT_EQ(w.rt.time().time_scale(), 1.0f);
    EXPECT_EQ(w.sound("click").isPlaying(), c.leaves) << "the click sounds only when leaving";
    // A negative result means the menu did not come within the 1 s limit, which is how the staying
    // cases are told.
    const double left =
        w.seconds_until([&] { return w.rt.scenes().active_name() == "MainMenu"; }, 1.0);
    if (c.leaves)
        EXPECT_NEAR(left, 0.1 + 2 * LevelWorld::kDt, 2 * LevelWorld::kDt)
            << "0.1 s, then a background load";
    else
        EXPECT_LT(left, 0) << "the level must stay";
}

// The last two rows are both lost levels and differ only in LevelFail, so a loss alone does not
// block going home.
INSTANTIATE_TEST_SUITE_P(
    HandStates, FlowHome,
    ::testing::Values(HomeCase{"free_hand", false, false, false, true},
                      HomeCase{"running_back_with_the_goal", true, false, false, false},
                      HomeCase{"hand_touched_a_hazard", false, true, true, false},
                      HomeCase{"only_the_rope_touched_a_hazard", false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand is free when Home is called; raising LevelFail before the next frame shows that the
// flag still counts during the 0.1 s wait.
TEST(FlowHomeLate, AHazardDuringTheShortWaitKeepsTheLevel) {
    LevelWorld w;
    w.open_level(5);
    w.manager().Home();
    w.rope().LevelFail = true;
    EXPECT_LT(w.seconds_until([&] { return w.rt.scenes().active_name() == "MainMenu"; }, 1.0), 0);
}

TEST(FlowRestart, ReloadsTheSameLevelAfterATenthOfASecond) {
    LevelWorld w;
    keys::Sound.set(1);
    w.open_level(5);
    // A reload keeps the scene's name, so it is detected by this reference turning empty when the
    // old handler is destroyed.
    engine::Ref<LevelHandler> old_handler(&w.handler());
    w.manager().Restart();
    EXPECT_TRUE(w.sound("click").isPlaying());
    const double reloaded = w.seconds_until([&] { return !old_handler; }, 1.0);
    EXPECT_NEAR(reloaded, 0.1 + LevelWorld::kDt, 2 * LevelWorld::kDt)
        << "loaded at once, not in the background";
    EXPECT_EQ(w.active_index(), 6);
}

// Home puts the time scale back to 1 but Restart leaves it, so a pause holds up only the restart.
TEST(FlowRestart, APausedLevelDoesNotReload) {
    // The wait runs in game time, which stands still at time scale 0.
    LevelWorld w;
    w.open_level(5);
    engine::Ref<LevelHandler> old_handler(&w.handler());
    w.rt.time().set_time_scale(0);
    w.manager().Restart();
    w.run_frames(60);
    EXPECT_TRUE(old_handler);
}

}  // namespace
}  // namespace game::test
