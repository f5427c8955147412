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

// A press on a button by its object path, wherever the layout puts it.
nlohmann::json press(int frame, const std::string& path) {
    return {{"frame", frame}, {"press", path}};
}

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
    script.push_back(press(kMenu, "Canvas/SafeArea/MainMenuPanel/Play"));
    // Level 1 is up a few frames after Play; its stored winning drag, played 30 frames late.
    std::ifstream solution(std::string(GRABLINE_CONTENT_DIR) + "/levels/solutions/level01.json");
    for (auto e : nlohmann::json::parse(solution)) {
        e["frame"] = e["frame"].get<int>() + kMenu + 27;
        script.push_back(e);
    }
    // The won panel holds its buttons back for 3 s after it shows.
    script.push_back(press(kMenu + 508, "Canvas/WonPanel/Next"));
    // The rewarded video has loaded by frame 800 (9 s after the configuration, and its load);
    // it runs 6 s, and level 2 counts as won 0.2 s after it.
    script.push_back(press(800, "Canvas/SafeArea/InPlay/Skip"));
    script.push_back(press(1420, "Canvas/WonPanel/Next"));
    script.push_back(press(1470, "Canvas/SafeArea/InPlay/Home"));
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

// A script that presses what is not there to press stops the run with exit code 2 and says
// which script, event, frame and path.
TEST(MenuRoundTrip, APressOnAButtonThatCannotBePressedEndsTheRun) {
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"unknown", "Canvas/SafeArea/MainMenuPanel/Start",
         "there is no such object in the active scene or the persistent one"},
        {"inactive", "Canvas/SafeArea/DailyRewards/Close", "the object is inactive"},
        {"not interactable", "Canvas/SafeArea/LevelSelection/Pages/Page1/Level03",
         "the button is not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        nlohmann::json script = nlohmann::json::array();
        script.push_back(press(2, "Canvas/SafeArea/MainMenuPanel/Levels"));
        script.push_back(press(6, c.path));
        write_file(dir.file("bad.json"), script.dump());
        const RunResult r = run_grabline(
            "--headless --scene MainMenu --frames 60 --prefs " + dir.file("prefs.sqlite") +
            " --input " + dir.file("bad.json") + " --state-out " + dir.file("state.json"));
        EXPECT_EQ(r.exit_code, 2) << r.output;
        EXPECT_NE(r.output.find(dir.file("bad.json") + ": event /1, frame 6: cannot press \"" +
                                c.path + "\": " + c.reason),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(read_json(dir.file("state.json"))["frame"], 6) << "the run ends in that frame";
    }
}

}  // namespace
}  // namespace app_test
