// Escape (the phone's back key through SDL) as the player meets it in the real program: one
// step back from wherever they are, and a question before the menu quits the game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

// Screen points (540 x 960, y up) of the buttons used below: the canvas is 1080 x 1920 units.
constexpr const char* kLevelsButton = "[270, 255]";
constexpr const char* kQuitButton = "[270, 485]";
constexpr const char* kStayButton = "[270, 400]";

std::string key(int frame, const char* name = "Escape") {
    return "{\"frame\": " + std::to_string(frame) + ", \"key\": \"" + name + "\"}";
}

std::string tap(int frame, const char* screen) {
    return "{\"frame\": " + std::to_string(frame) +
           ", \"pointer\": \"down\", \"screen\": " + screen +
           "}, {\"frame\": " + std::to_string(frame + 1) +
           ", \"pointer\": \"up\", \"screen\": " + screen + "}";
}

struct BackCase {
    const char* name;
    const char* scene;
    std::string input;  // the events, without the brackets
    int frames;
    // Expected at the end.
    const char* final_scene;
    const char* menu_panel;  // nullptr: not in the menu
    bool quit_prompt;
    bool quit_early;  // the program ended before its frames, on the player's word
};

const BackCase kCases[] = {
    {"the grid goes back to the menu", "MainMenu", tap(10, kLevelsButton) + ", " + key(30), 60,
     "MainMenu", "main", false, false},
    {"the menu asks before quitting", "MainMenu", key(10), 30, "MainMenu", "main", true, false},
    {"the phone's back key is the same key", "MainMenu", key(10, "AC Back"), 30, "MainMenu", "main",
     true, false},
    {"the key again means stay", "MainMenu", key(10) + ", " + key(20), 30, "MainMenu", "main",
     false, false},
    {"Stay closes the question", "MainMenu", key(10) + ", " + tap(20, kStayButton), 40, "MainMenu",
     "main", false, false},
    {"Quit ends the game", "MainMenu", key(10) + ", " + tap(20, kQuitButton), 200, "MainMenu",
     "main", true, true},
    {"a level in play goes back to the grid", "Level01", key(20), 120, "MainMenu", "levels", false,
     false},
};

TEST(BackKey, OneStepBackFromWhereThePlayerIs) {
    for (const BackCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir.file("input.json"), "[" + c.input + "]");
        const RunResult r = run_grabline(
            std::string("--scene ") + c.scene + " --headless --frames " + std::to_string(c.frames) +
            " --prefs " + dir.file("prefs.sqlite") + " --input " + dir.file("input.json") +
            " --state-out " + dir.file("state.json"));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const auto state = read_json(dir.file("state.json"));
        EXPECT_EQ(state["scene"], c.final_scene);
        if (c.menu_panel) {
            EXPECT_EQ(menu_panel(state), c.menu_panel);
            EXPECT_EQ(shows(state, "BackKey", "QuitPrompt"), c.quit_prompt);
        }
        EXPECT_EQ(state["frame"].get<int>() < c.frames, c.quit_early) << state["frame"];
        EXPECT_EQ(r.output.find("quit asked by the player") != std::string::npos, c.quit_early);
    }
}

// After a loss through the hand the in-play Home stays in the level (that is its rule), so the
// lost panel's own Home, which the key presses, must still leave.
TEST(BackKey, TheLostPanelLeavesForTheGridEvenAfterTheHandTouchedAHazard) {
    TempDir dir;
    std::ifstream drag(std::string(GRABLINE_TEST_DATA_DIR) + "/e2e/lose_hand_level03.json");
    nlohmann::json script = nlohmann::json::parse(drag);
    script.push_back(nlohmann::json::parse(key(60)));   // between the loss and the panel
    script.push_back(nlohmann::json::parse(key(330)));  // the panel's buttons are back
    write_file(dir.file("input.json"), script.dump());
    const RunResult r = run_grabline(
        "--scene Level03 --headless --frames 420 --prefs " + dir.file("prefs.sqlite") +
        " --input " + dir.file("input.json") + " --state-out " + dir.file("state.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "MainMenu");
    EXPECT_EQ(menu_panel(state), "levels");
}

}  // namespace
}  // namespace app_test
