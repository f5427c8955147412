// The real program from its first scene, headless: a brand-new player goes from the splash
// straight into the first level, a returning one to the main menu, and accepting the privacy
// notice on the splash sends even a new player to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

/// Five seconds from the splash (a first run's bar takes four), with a store and the final state
/// in `dir`.
std::string from_the_splash(const TempDir& dir, const std::string& tag,
                            const std::string& input = "") {
    std::string arguments = "--headless --frames 300 --prefs " + dir.file("prefs.sqlite") +
                            " --state-out " + dir.file(tag + ".json") + " --events-out " +
                            dir.file(tag + ".jsonl");
    if (!input.empty())
        arguments += " --input " + std::string(GRABLINE_TEST_DATA_DIR) + "/frontend/" + input;
    return arguments;
}

/// Whether the object in the splash's `field` is active in the final state.
nlohmann::json splash_shows(const nlohmann::json& state, const std::string& field) {
    const auto path = the_component(state["report"], "LoadSceneSplash")[field];
    if (!path.is_string()) return nullptr;
    return state["objects"][path.get<std::string>()]["active"];
}

TEST(FirstRun, ABrandNewPlayerGoesStraightIntoTheFirstLevelAndComesBackToTheMenu) {
    TempDir dir;

    // A brand-new install shows the notice over the loading bar from the first frame.
    RunResult r = run_grabline("--headless --frames 1 --prefs " + dir.file("prefs.sqlite") +
                               " --state-out " + dir.file("new.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto fresh = read_json(dir.file("new.json"));
    EXPECT_EQ(splash_shows(fresh, "PrivacyPanel"), true);
    EXPECT_EQ(splash_shows(fresh, "Loading"), true) << "the bar loads behind the notice";

    r = run_grabline(from_the_splash(dir, "first"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto state = read_json(dir.file("first.json"));
    EXPECT_EQ(state["scene"], "Level01");
    EXPECT_EQ(state["build_index"], 2);
    EXPECT_EQ(state["prefs"]["Sound"], 1);
    EXPECT_EQ(state["prefs"]["Music"], 1);
    EXPECT_EQ(state["prefs"]["Vibrate"], 1);
    EXPECT_EQ(state["prefs"]["FirstTimeInstallOnDevice"], 1) << "stored by the level's start";
    EXPECT_FALSE(state["prefs"].contains("FirstTimeInstall")) << "the notice was never accepted";
    EXPECT_EQ(event_names(dir.file("first.jsonl")), std::vector<std::string>{"level_started_1"});

    // Having played the first level the player has gone past the notice: on the next launch it
    // is hidden from the first frame, and the bar takes its ordinary second and a half.
    r = run_grabline("--headless --frames 1 --prefs " + dir.file("prefs.sqlite") + " --state-out " +
                     dir.file("splash.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto splash = read_json(dir.file("splash.json"));
    EXPECT_EQ(splash_shows(splash, "PrivacyPanel"), false);
    EXPECT_EQ(splash_shows(splash, "Loading"), true);

    r = run_grabline(from_the_splash(dir, "second"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    state = read_json(dir.file("second.json"));
    EXPECT_EQ(state["scene"], "MainMenu");
    const auto menu = the_component(state["report"], "MainMenu");
    EXPECT_EQ(state["objects"][menu["MainMenuPanel"].get<std::string>()]["active"], true);
    EXPECT_EQ(state["objects"][menu["LevelSelection"].get<std::string>()]["active"], false);
    for (const char* flag : {"Sound", "Music", "Vibration"})
        EXPECT_EQ(static_field(state["report"], "MainMenu", flag), true) << flag;
    EXPECT_EQ(event_names(dir.file("second.jsonl")), std::vector<std::string>{"main_menu_screen"});
}

TEST(FirstRun, AcceptingTheNoticeRecordsItAndOpensTheMenu) {
    TempDir dir;
    const RunResult r = run_grabline(from_the_splash(dir, "accepted", "tap_accept.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("accepted.json"));
    EXPECT_EQ(state["scene"], "MainMenu");
    EXPECT_EQ(state["prefs"]["FirstTimeInstallOnDevice"], 1);
    EXPECT_EQ(state["prefs"]["FirstTimeInstall"], 1);

    // Accepted once, the notice stays away.
    const RunResult later =
        run_grabline("--headless --frames 3 --prefs " + dir.file("prefs.sqlite") + " --state-out " +
                     dir.file("later.json"));
    ASSERT_EQ(later.exit_code, 0) << later.output;
    const auto splash = read_json(dir.file("later.json"));
    EXPECT_EQ(splash_shows(splash, "PrivacyPanel"), false);
    EXPECT_EQ(splash_shows(splash, "Loading"), true);
}

}  // namespace
}  // namespace app_test
