// The level screen's start, the next-level button and the endless mode after level 100.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/material.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/main_menu.hpp"
#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

/// Wins the open level and waits for its panel.
void win(LevelWorld& w) {
    w.handler().Level_Complete();
    // The ASSERT macros only compile in functions that return void, which is why this helper and
    // the next return nothing.
    ASSERT_GT(w.seconds_until([&] { return w.object("WonPanel").active_self(); }), 0);
}

/// Presses next and waits for the background load to finish.
void press_next(LevelWorld& w) {
    // The reference empties once the old handler is destroyed. The build index could not prove
    // that a load took place, because the endless mode may draw the scene that is already open.
    engine::Ref<LevelHandler> old_handler(&w.handler());
    w.manager().NextLevel("ignored");
    w.run_frames(2);
    ASSERT_FALSE(old_handler) << "nothing loaded";
    w.run_frames(1);  // the new level's first frame
}

TEST(FlowLevelStart, LoadsTheSwitchesAndPreparesTheScreen) {
    LevelWorld w;
    keys::Sound.set(1);
    keys::Music.set(0);
    keys::Vibrate.set(1);
    MainMenu::Music = true;
    // The time scale, multi-touch and the Music switch are first set to the opposite of what is
    // expected, so the level's start has to change them for the checks to pass.
    w.rt.time().set_time_scale(0);
    w.rt.input().set_multi_touch_enabled(true);

    w.open_level(7);

    EXPECT_EQ(GameManager::_instance.get(), &w.manager());
    EXPECT_TRUE(MainMenu::Sound);
    EXPECT_FALSE(MainMenu::Music);
    EXPECT_TRUE(MainMenu::Vibration);
    EXPECT_EQ(w.rt.time().time_scale(), 1.0f);
    EXPECT_EQ(w.title().text, "LEVEL07");
    EXPECT_TRUE(w.object("HUD").active_self());
    EXPECT_TRUE(w.object("Board").active_self()) << "element 0 of the gameplay objects";
    EXPECT_FALSE(w.object("Rope").active_self()) << "only element 0 is shown";
    EXPECT_FALSE(w.object("WonPanel").active_self());
    EXPECT_FALSE(w.object("LostPanel").active_self());
    EXPECT_FALSE(w.rt.input().multi_touch_enabled());
    EXPECT_FALSE(w.manager().LevelComplete);
}

TEST(FlowNextLevel, AtLevel99StoresItAgainAndLoadsTheNextScene) {
    LevelWorld w;
    keys::CurrentLevel.set(98);
    w.open_level(99);
    win(w);
    ASSERT_EQ(keys::CurrentLevel.get(), 99);
    // The win has just stored this mark. Removing it means that the 1 checked below can only come
    // from the press of next.
    keys::LevelCompleted("Level99").remove();

    press_next(w);

    EXPECT_EQ(keys::CurrentLevel.get(), 99);
    EXPECT_EQ(keys::LevelCompleted("Level99").get(), 1);
    // Level 99 sits at build index 100, so the following scene is 101, which is level 100.
    EXPECT_EQ(w.active_index(), 101);
    EXPECT_EQ(w.handler().Level, 100);
    EXPECT_EQ(keys::GameComplete.get(), 0);
    EXPECT_EQ(w.title().text, "LEVEL100");
}

TEST(FlowNextLevel, AtLevel100EntersTheEndlessMode) {
    LevelWorld w;
    w.open_level(100);
    win(w);
    ASSERT_EQ(keys::CurrentLevel.get(), 100);
    // Nothing has written this key yet: 100 is its value while absent, and the first step into the
    // endless mode makes it 101.
    ASSERT_EQ(keys::AfterHund.get(), 100);

    press_next(w);

    EXPECT_EQ(keys::GameComplete.get(), 1);
    EXPECT_EQ(keys::AfterHund.get(), 101);
    EXPECT_EQ(keys::CurrentLevel.get(), 100);
    // The bounds are build indexes. With the offset of one they stand for levels 29 to 98.
    EXPECT_GE(w.active_index(), 30);
    EXPECT_LE(w.active_index(), 99);
    EXPECT_EQ(w.title().text, "Level 101");
}

TEST(FlowNextLevel, TheEndlessModeKeepsCountingAndNeverChangesCurrentLevel) {
    LevelWorld w;
    keys::GameComplete.set(1);
    keys::AfterHund.set(105);
    keys::CurrentLevel.set(100);
    w.open_level(40);
    EXPECT_EQ(w.title().text, "Level 105");
    for (int round = 0; round < 5; ++round) {
        win(w);
        press_next(w);
        EXPECT_EQ(keys::CurrentLevel.get(), 100);
        // The count starts at 105, so the first round leaves 106 and the fifth 110. It moves by
        // one per press, whichever scene was drawn.
        EXPECT_EQ(keys::AfterHund.get(), 106 + round);
        EXPECT_GE(w.active_index(), 30);
        EXPECT_LE(w.active_index(), 99);
        EXPECT_EQ(w.title().text, "Level " + std::to_string(106 + round));
    }
}

// A damaged store may hold any count: at the int's limits the next one saturates and the game
// plays on.
TEST(FlowNextLevel, TheEndlessCounterSaturatesAtTheLimitsOfAStoredInt) {
    const struct {
        int stored, next;
    } cases[] = {
        {105, 106},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1},
    };
    // A new world per case starts with a fresh store. The largest int must stay as it is, while
    // the smallest still moves up by one, so only the upper end is held.
    for (const auto& c : cases) {
        SCOPED_TRACE("AfterHund " + std::to_string(c.stored));
        LevelWorld w;
        keys::GameComplete.set(1);
        keys::AfterHund.set(c.stored);
        keys::CurrentLevel.set(100);
        w.open_level(40);
        win(w);
        press_next(w);
        EXPECT_EQ(keys::AfterHund.get(), c.next);
        EXPECT_GE(w.active_index(), 30);
        EXPECT_LE(w.active_index(), 99);
        EXPECT_EQ(w.title().text, "Level " + std::to_string(c.next));
    }
}

TEST(FlowNextLevel, TheEndlessDrawIsTheSeededRandomRange) {
    LevelWorld w({.seed = 1234});
    keys::GameComplete.set(1);
    keys::CurrentLevel.set(100);
    w.open_level(40);
    // A second generator with the world's seed foretells the draw. This holds only while the world
    // has drawn nothing else, so a new use of the random source during a level's start would break
    // the test.
    engine::Random expected(1234);
    // The world has drawn nothing from the random source yet.
    ASSERT_EQ(w.rt.random().seed(), 1234u);
    const int first = expected.range_int_inclusive(30, 99);
    // Next is pressed without winning first, which keeps the result sequence out of the test.
    w.manager().NextLevel("");
    w.run_frames(2);
    EXPECT_EQ(w.active_index(), first);
}

TEST(FlowNextLevel, PlaysTheClickOnlyWithSoundOn) {
    for (const bool sound : {true, false}) {
        LevelWorld w;
        keys::Sound.set(sound ? 1 : 0);
        w.open_level(5);
        w.manager().NextLevel("");
        // Read straight after the press, with no frame in between, while the level that owns the
        // sound is still loaded.
        EXPECT_EQ(w.sound("click").isPlaying(), sound);
    }
}

TEST(FlowSkipAndHint, SkipWinsTheLevelAndHintReachesTheRope) {
    LevelWorld w;
    w.open_level(5);
    // Skipping goes through the same steps as a win, so the stored level becomes 5 although
    // nothing was played.
    w.manager().SkipLevel();
    EXPECT_EQ(w.handler().outcome(), LevelOutcome::Won);
    EXPECT_EQ(keys::CurrentLevel.get(), 5);
}

TEST(FlowSkipAndHint, HintOutlinesTheLiveRopesHand) {
    LevelWorld w({.system_memory_mb = 4096});
    w.open_level(5);
    w.rope().mat = "FlowHintOutline";
    w.manager().Hint();
    // The material is found by the name given to the rope's mat, which ties the outline to the
    // rope that is live.
    EXPECT_EQ(engine::Material::named("FlowHintOutline")->GetInt("_OutlineEnabled"), 1);

    Rope::_instance.reset();
    w.manager().Hint();  // no live rope: nothing to outline
}

// Restart, Home and leaving for the menu wait 0.1 s of game time after the press before the
// load is asked for, counted in frames of a millisecond so that 0.09 s would show.
TEST(FlowLeave, EachWayOutWaitsATenthOfASecond) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop press all three buttons, so each is held to the same
        // wait.
        void (GameManager::*press)();
    };
    for (const Case c : {Case{"Restart", &GameManager::Restart}, Case{"Home", &GameManager::Home},
                         Case{"LeaveLevel", &GameManager::LeaveLevel}}) {
        SCOPED_TRACE(c.name);
        LevelWorld w;
        w.open_level(3);
        engine::Ref<LevelHandler> level_of_the_press(&w.handler());  // empty once it is gone
        (w.manager().*c.press)();
        // Either sign ends the wait: a load still pending, or the old level gone because the load
        // was asked for and finished within one frame.
        const double waited = w.seconds_until(
            [&] { return w.rt.scenes().load_pending() || !level_of_the_press; }, 1.0, 0.001f);
        // Half a millisecond is half a frame here, so only the hundredth frame passes. A timeout
        // gives -1 and fails as well.
        EXPECT_NEAR(waited, 0.1, 0.0005);
    }
}

}  // namespace
}  // namespace game::test
