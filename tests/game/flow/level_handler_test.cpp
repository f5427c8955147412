// The level handler: what a level's start, a win and a loss do, in order, and what they leave
// to the game manager's sequences.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/state_dump_reading.hpp"
#include "engine/core/state_report.hpp"
#include "engine/store/prefs.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

bool sent(const LevelWorld& w, const std::string& name) {
    auto names = w.analytics->event_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The count tells one report from two, which a plain search by name cannot. Names are compared
// whole, so an event for another level never counts.
int count_sent(const LevelWorld& w, const std::string& name) {
    auto names = w.analytics->event_names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(FlowLevelHandler, StartingALevelMarksTheInstallAndReportsTheStart) {
    LevelWorld w;
    ASSERT_FALSE(keys::FirstTimeInstallOnDevice.exists());
    // The key must be absent before this call for the 1 below to prove anything. The event list is
    // then compared as a whole, so a start that reported a second event would fail too.
    w.open_level(4);
    EXPECT_EQ(keys::FirstTimeInstallOnDevice.get(), 1);
    EXPECT_EQ(w.analytics->event_names(), std::vector<std::string>{"level_started_4"});
}

TEST(FlowLevelHandler, AWinSwapsTheObjectsPlaysTheMusicAndReportsIt) {
    LevelWorld w;
    keys::Sound.set(1);
    w.open_level(4);
    // Starting from 3 makes the reset to 0 visible, since a fresh count could pass without it.
    w.ads->failCount = 3;
    // Taken after the level's start, so that sequences already running by then are not mistaken
    // for the win's own.
    const auto sequences_before = w.rt.sequence_count();

    w.handler().Level_Complete();

    EXPECT_EQ(w.ads->failCount, 0);
    EXPECT_EQ(keys::CurrentLevel.get(), 4);
    EXPECT_FALSE(w.object("Board").active_self());
    EXPECT_FALSE(w.object("Rope").active_self());
    EXPECT_TRUE(w.object("Confetti").active_self());
    EXPECT_FALSE(w.object("Smoke").active_self());
    EXPECT_TRUE(w.sound("win").isPlaying());
    EXPECT_FALSE(w.sound("lose").isPlaying());
    EXPECT_EQ(w.rt.sequence_count(), sequences_before + 1) << "the win sequence runs";
    EXPECT_TRUE(sent(w, "level_completed_4"));
    EXPECT_EQ(w.handler().outcome(), LevelOutcome::Won);
}

TEST(FlowLevelHandler, AWinOfAReplayedLevelMovesCurrentLevelBack) {
    LevelWorld w;
    // The stored 9 is above the level played. A win stores its own number and does not keep the
    // higher one, so 9 becomes 4.
    keys::CurrentLevel.set(9);
    w.open_level(4);
    w.handler().Level_Complete();
    EXPECT_EQ(keys::CurrentLevel.get(), 4);
}

TEST(FlowLevelHandler, AWinInTheEndlessModeKeepsCurrentLevel) {
    LevelWorld w;
    // With this flag set the win must leave the stored 100 alone, where a normal win of this scene
    // would write 40.
    keys::GameComplete.set(1);
    keys::CurrentLevel.set(100);
    w.open_level(40);
    w.handler().Level_Complete();
    EXPECT_EQ(keys::CurrentLevel.get(), 100);
    EXPECT_TRUE(sent(w, "level_completed_40")) << "the event carries the scene's own level";
}

TEST(FlowLevelHandler, ALossShowsEveryFailedObjectAndLeavesTheRest) {
    LevelWorld w;
    keys::Sound.set(1);
    // Kept one below the open level, so a loss that stored its own level would show up as 7.
    keys::CurrentLevel.set(6);
    w.open_level(7);
    w.ads->failCount = 1;

    w.handler().Level_Failed();

    EXPECT_FALSE(w.object("Board").active_self());
    EXPECT_TRUE(w.object("Smoke").active_self());
    EXPECT_TRUE(w.object("Cross").active_self());
    EXPECT_FALSE(w.object("Confetti").active_self());
    EXPECT_TRUE(w.sound("lose").isPlaying());
    EXPECT_FALSE(w.sound("win").isPlaying());
    EXPECT_EQ(keys::CurrentLevel.get(), 6);
    // No frame has run since the call, so the step from 1 to 2 shows that the sequence's first
    // part runs inside Level_Failed itself.
    EXPECT_EQ(w.ads->failCount, 2) << "the loss sequence counts the loss at once";
    EXPECT_FALSE(sent(w, "level_completed_7"));
    EXPECT_EQ(w.handler().outcome(), LevelOutcome::Lost);
}

TEST(FlowLevelHandler, WithSoundOffNoResultMusicPlays) {
    LevelWorld w;
    keys::Sound.set(0);
    w.open_level(4);
    w.handler().Level_Complete();
    w.handler().Level_Failed();
    EXPECT_FALSE(w.sound("win").isPlaying());
    EXPECT_FALSE(w.sound("lose").isPlaying());
}

TEST(FlowLevelHandler, ASecondWinRunsEveryStepAgain) {
    LevelWorld w;
    w.open_level(4);
    const auto sequences_before = w.rt.sequence_count();
    w.handler().Level_Complete();
    w.handler().Level_Complete();
    // The handler does not guard against a repeated win: each call reports again and starts
    // another sequence, hence two of both.
    EXPECT_EQ(count_sent(w, "level_completed_4"), 2);
    EXPECT_EQ(w.rt.sequence_count(), sequences_before + 2);
}

TEST(FlowLevelHandler, HidingTheHandlerEndsTheOutcomeSequence) {
    LevelWorld w;
    w.open_level(4);
    w.handler().Level_Complete();
    // This object carries the handler and the game manager alike, so hiding it switches off both.
    // The 180 frames are 3 s of game time, beyond the longest panel wait of 2 s in the timeline
    // cases.
    w.object("Level").set_active(false);
    w.run_frames(180);
    EXPECT_FALSE(w.object("WonPanel").active_self());
    // The completed mark is stored together with the panel, so an absent key, read as 0, confirms
    // that the sequence never got to its end.
    EXPECT_EQ(keys::LevelCompleted("Level04").get(), 0);
}

TEST(FlowLevelHandler, ADestroyedGameManagerEndsItsSequenceSafely) {
    LevelWorld w;
    w.open_level(4);
    w.handler().Level_Complete();
    // Only the manager component is destroyed, while its sequence is waiting. The panels belong to
    // the scene and can still be looked up afterwards.
    engine::destroy(w.manager());
    w.run_frames(180);
    EXPECT_FALSE(w.object("WonPanel").active_self());
    EXPECT_FALSE(GameManager::_instance);
}

TEST(FlowLevelHandler, WithoutAGameManagerTheOtherStepsStillRun) {
    LevelWorld w;
    w.open_level(4);
    engine::destroy(w.manager());
    w.run_frames(1);
    w.ads->failCount = 2;
    w.handler().Level_Complete();
    EXPECT_EQ(w.ads->failCount, 0) << "the handler resets the count itself";
    EXPECT_EQ(keys::CurrentLevel.get(), 4);
    EXPECT_TRUE(w.object("Confetti").active_self());
    EXPECT_TRUE(sent(w, "level_completed_4"));
}

TEST(FlowLevelHandler, WithoutAnAdManagerNothingIsReportedAndTheLevelStillEnds) {
    LevelWorld w({.with_ads_manager = false});
    w.open_level(4);
    w.handler().Level_Complete();
    EXPECT_TRUE(w.analytics->events().empty());
    // A result of 0 would mean that the panel was already showing, and -1 that it never came, so
    // only a positive time passes.
    EXPECT_GT(w.seconds_until([&] { return w.object("WonPanel").active_self(); }), 0);
}

TEST(FlowLevelReport, ShowsTheOutcomeAndThePanel) {
    LevelWorld w;
    w.open_level(4);
    // The report is built anew on each call, so every check reads the state of that moment and not
    // a saved copy.
    const auto handler = [&] {
        return app_test::the_component(engine::report_components(w.rt), "LevelHandler");
    };
    const auto manager = [&] {
        return app_test::the_component(engine::report_components(w.rt), "GameManager");
    };
    EXPECT_EQ(handler()["outcome"], "None");
    EXPECT_EQ(manager()["panel"], "None");
    EXPECT_EQ(handler()["Level"], 4);

    w.handler().Level_Failed();
    EXPECT_EQ(handler()["outcome"], "Lost");
    EXPECT_EQ(manager()["panel"], "None") << "the panel comes after the sequence's wait";

    w.seconds_until([&] { return w.object("LostPanel").active_self(); });
    EXPECT_EQ(manager()["panel"], "Lost");
    // True after a loss as well: the field tells that the level has ended, not that it was won.
    EXPECT_EQ(manager()["LevelComplete"], true);
}

}  // namespace
}  // namespace game::test
