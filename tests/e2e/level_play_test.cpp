// Whole levels played by the real program, headless, with scripted drags: the outcome shows in
// the final state, in the store and in the analytics events.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

std::string play(const TempDir& dir, const std::string& scene_option, const std::string& input,
                 const std::string& tag) {
    return scene_option + " --headless --frames 240 --prefs " + dir.file("prefs.sqlite") +
           " --input " + std::string(GRABLINE_TEST_DATA_DIR) + "/e2e/" + input + " --state-out " +
           dir.file(tag + ".json") + " --events-out " + dir.file("events.jsonl");
}

// One player's evening: a win, then a loss through the rope, then a loss through the hand, all
// on the same store, so the loss events carry the level after the last one completed.
TEST(LevelPlay, WinThenLoseThroughTheRopeThenThroughTheHand) {
    TempDir dir;

    RunResult r = run_grabline(play(dir, "--scene Level01", "win_level01.json", "won"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto state = read_json(dir.file("won.json"));
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "Won");
    EXPECT_EQ(the_component(state["report"], "GameManager")["panel"], "Won");
    EXPECT_EQ(the_component(state["report"], "Rope")["ResetHandPosition"], true);
    EXPECT_EQ(the_component(state["report"], "Rope")["ropePositions"].size(), 1u)
        << "the hand ran all the way back to the anchor";
    EXPECT_EQ(state["prefs"]["CurrentLevel"], 1);
    EXPECT_EQ(state["prefs"]["Level01"], 1);

    r = run_grabline(play(dir, "--scene Level02", "lose_rope_level02.json", "rope"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    state = read_json(dir.file("rope.json"));
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "Lost");
    EXPECT_EQ(the_component(state["report"], "GameManager")["panel"], "Lost");
    EXPECT_EQ(the_component(state["report"], "Rope")["PlayerState"], "Failed");
    EXPECT_EQ(the_component(state["report"], "Rope")["LevelFail"], false)
        << "only the rope touched the hazard";

    r = run_grabline(play(dir, "--scene Level03", "lose_hand_level03.json", "hand"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    state = read_json(dir.file("hand.json"));
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "Lost");
    EXPECT_EQ(the_component(state["report"], "Rope")["LevelFail"], true)
        << "the hand itself touched the hazard";
    EXPECT_EQ(state["prefs"]["CurrentLevel"], 1) << "a loss does not move the progress";

    EXPECT_EQ(event_names(dir.file("events.jsonl")),
              (std::vector<std::string>{"level_started_1", "level_completed_1", "level_started_2",
                                        "level_failed_2", "level_started_3", "level_failed_2"}));
}

TEST(LevelPlay, ALevelFileLoadsAsTheFirstLevel) {
    TempDir dir;
    const RunResult r =
        run_grabline("--level-file " + std::string(GRABLINE_CONTENT_DIR) +
                     "/scenes/levels/level01.json --headless --frames 240 --prefs " +
                     dir.file("prefs.sqlite") + " --input " + std::string(GRABLINE_TEST_DATA_DIR) +
                     "/e2e/win_level01.json --state-out " + dir.file("state.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["build_index"], 2);
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "Won");
}

// The in-play buttons go with the gameplay the moment the level ends: a press on Skip between a
// loss and its panel must not turn the loss into a win.
TEST(LevelPlay, SkipIsGoneOnceTheLevelIsLost) {
    TempDir dir;
    std::ifstream drag(std::string(GRABLINE_TEST_DATA_DIR) + "/e2e/lose_rope_level02.json");
    nlohmann::json script = nlohmann::json::parse(drag);
    constexpr int kSkip[] = {420, 50};  // bottom right of the play screen, 540 x 960
    script.push_back({{"frame", 45}, {"pointer", "down"}, {"screen", {kSkip[0], kSkip[1]}}});
    script.push_back({{"frame", 46}, {"pointer", "up"}, {"screen", {kSkip[0], kSkip[1]}}});
    write_file(dir.file("late_skip.json"), script.dump());

    const RunResult r =
        run_grabline("--scene Level02 --headless --frames 240 --prefs " + dir.file("prefs.sqlite") +
                     " --input " + dir.file("late_skip.json") + " --state-out " +
                     dir.file("state.json") + " --events-out " + dir.file("events.jsonl"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(the_component(state["report"], "LevelHandler")["outcome"], "Lost");
    EXPECT_EQ(the_component(state["report"], "GameManager")["panel"], "Lost");
    EXPECT_FALSE(state["prefs"].contains("Level02"))
        << "a skip would have stored the level as done";
    EXPECT_EQ(event_names(dir.file("events.jsonl")),
              (std::vector<std::string>{"level_started_2", "level_failed_1"}));
}

}  // namespace
}  // namespace app_test
