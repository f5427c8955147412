// A returning player's round trip through the real program, headless: the splash with the
// bundled services, the menu's Play, a won level 1, Next, level 2 skipped by watching a rewarded
// video, Next, Home from level 3's play screen, and the menu opening on the level grid with the
// next levels unlocked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

nlohmann::json tap(int frame, int x, int y) {
    return nlohmann::json::array({{{"frame", frame}, {"pointer", "down"}, {"screen", {x, y}}},
                                  {{"frame", frame + 1}, {"pointer", "up"}, {"screen", {x, y}}}});
}

// Screen points (540 x 960, y up) of the buttons the trip presses.
constexpr int kPlay[] = {270, 364};
constexpr int kNext[] = {270, 500};
// The in-play buttons sit above the bottom banner's band (86 pixels on this screen).
constexpr int kSkip[] = {420, 136};
constexpr int kHome[] = {470, 905};  // top right of the play screen

TEST(MenuRoundTrip, PlayWinNextSkipNextHomeOpensTheGridWithTheNextLevelsUnlocked) {
    TempDir dir;
    // A returning player: the store already knows the install.
    ASSERT_EQ(
        run_grabline("--headless --scene Level01 --frames 2 --prefs " + dir.file("prefs.sqlite"))
            .exit_code,
        0);

    // The splash hands over to the menu before frame 150.
    constexpr int kMenu = 150;
    nlohmann::json script = nlohmann::json::array();
    for (auto& e : tap(kMenu, kPlay[0], kPlay[1])) script.push_back(e);
    // Level 1 is up a few frames after Play; its stored winning drag, played 30 frames late.
    std::ifstream solution(std::string(GRABLINE_CONTENT_DIR) + "/levels/solutions/level01.json");
    for (auto e : nlohmann::json::parse(solution)) {
        e["frame"] = e["frame"].get<int>() + kMenu + 27;
        script.push_back(e);
    }
    // The won panel holds its buttons back for 3 s after it shows.
    for (auto& e : tap(kMenu + 508, kNext[0], kNext[1])) script.push_back(e);
    // The rewarded video has loaded by frame 800 (9 s after the configuration, and its load);
    // it runs 6 s, and level 2 counts as won 0.2 s after it.
    for (auto& e : tap(800, kSkip[0], kSkip[1])) script.push_back(e);
    for (auto& e : tap(1420, kNext[0], kNext[1])) script.push_back(e);
    for (auto& e : tap(1470, kHome[0], kHome[1])) script.push_back(e);
    write_file(dir.file("trip.json"), script.dump());

    const RunResult r = run_grabline(
        "--headless --scene Splash --frames 1530 --device-memory 4096 --remote-config " +
        std::string(GRABLINE_CONTENT_DIR) + "/services/remote_config.json --prefs " +
        dir.file("prefs.sqlite") + " --input " + dir.file("trip.json") + " --state-out " +
        dir.file("state.json") + " --events-out " + dir.file("events.jsonl"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "MainMenu");
    const auto menu = the_component(state["report"], "MainMenu");
    EXPECT_EQ(state["objects"][menu["LevelSelection"].get<std::string>()]["active"], true)
        << "coming home from a level opens the grid";
    EXPECT_EQ(state["objects"][menu["MainMenuPanel"].get<std::string>()]["active"], false);
    EXPECT_EQ(state["prefs"]["CurrentLevel"], 2);
    EXPECT_EQ(state["prefs"]["Level01"], 1);
    EXPECT_EQ(state["prefs"]["Level02"], 1);

    // Button k + 1 carries level k's name: "Level01" is level 2's button.
    const auto& buttons = state["report"]["Button"];
    const std::string page = "Canvas/SafeArea/LevelSelection/Pages/Page1/";
    EXPECT_EQ(buttons[page + "Level01"]["interactable"], true);
    EXPECT_EQ(buttons[page + "Level02"]["interactable"], true);
    EXPECT_EQ(buttons[page + "Level03"]["interactable"], false);

    EXPECT_EQ(event_names(dir.file("events.jsonl")),
              (std::vector<std::string>{"main_menu_screen", "level_started_1", "level_completed_1",
                                        "level_started_2", "level_completed_2", "level_started_3",
                                        "main_menu_screen"}));
}

}  // namespace
}  // namespace app_test
