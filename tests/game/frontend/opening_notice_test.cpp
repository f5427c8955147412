// An outside link is acknowledged on screen and in the log, whether or not anything opens it.
#include <gtest/gtest.h>

#include <string>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"
#include "frontend/opening_notice.hpp"

namespace app_test {
namespace {

// Checks the notice for an outside link at two levels: the text made from an address, and the
// whole program run headless with a recorded tap. The second test runs the program three times
// with the same input and different frame counts, so each run's final state dump is a snapshot
// before, during and after the notice.
TEST(OpeningNotice, NamesTheHostOfTheAddress) {
    // The host ends at the first slash, question mark or hash. An upper-case scheme is recognised
    // too, and the host keeps its own letter case.
    const std::pair<const char*, const char*> cases[] = {
        {"https://grabline.example/privacy", "Opening grabline.example\u2026"},
        {"https://store.example.com?id=7", "Opening store.example.com\u2026"},
        {"https://store.example.com#top", "Opening store.example.com\u2026"},
        {"HTTPS://A.example", "Opening A.example\u2026"},
    };
    for (const auto& [address, text] : cases)
        EXPECT_EQ(game::OpeningNotice::notice_text(address), text) << address;
}

TEST(OpeningNotice, ATapOnAStoreLinkShowsTheNoticeForAFewSecondsAndLogsTheAddress) {
    TempDir dir;
    // The first of the promoted games' links on the menu, at canvas (-210, -720).
    write_file(dir.file("tap.json"),
               R"([{"frame": 10, "pointer": "down", "screen": [165, 120]},
                   {"frame": 11, "pointer": "up", "screen": [165, 120]}])");
    const auto run = [&](int frames) {
        const RunResult r =
            run_grabline("--scene MainMenu --headless --frames " + std::to_string(frames) +
                         " --prefs " + dir.file("prefs.sqlite") + " --input " +
                         dir.file("tap.json") + " --state-out " + dir.file("state.json"));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        const auto state = read_json(dir.file("state.json"));
        // The notice's report names its label, and that name is the key under which the text
        // itself is found.
        const auto label = the_component(state["report"], "OpeningNotice")["Label"];
        nlohmann::json notice = {
            {"shown", shows(state, "OpeningNotice", "Notice")},
            {"text", state["report"]["Text"][label.get<std::string>()]["text"]}};
        return std::make_pair(notice, r.output);
    };
    // The pointer goes down at frame 10, so a run of 9 frames ends before the tap.
    const auto [before, quiet] = run(9);
    EXPECT_EQ(before["shown"], false);
    EXPECT_EQ(quiet.find("Opening "), std::string::npos);

    const auto [shown, log] = run(40);  // the link opens 0.1 s after the tap
    EXPECT_EQ(shown["shown"], true);
    const std::string text = shown["text"];
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("Opening ", 0), 0u) << text;
    EXPECT_NE(log.find("Opening https://"), std::string::npos) << log;

    const auto [gone, unused] = run(40 + 60 * 3);  // 2.5 s later it has gone
    EXPECT_EQ(gone["shown"], false);
}

}  // namespace
}  // namespace app_test
