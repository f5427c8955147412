// The ads through the real program, headless, with the bundled services: each --ads mode seen
// through the app-open ad of a focus return, a Skip bought with a watched video that wins the
// level (and one closed early that does not), its revenue in --attribution-out, and the
// interstitial after the configured number of lost levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"
#include "engine/store/prefs.hpp"

namespace app_test {
namespace {

// Press and release fall on consecutive frames at the same point: tap(150, 270, 364) presses at
// frame 150 and releases at 151. The result is an array, so it can be a whole input script or be
// appended to one.
nlohmann::json tap(int frame, int x, int y) {
    return nlohmann::json::array({{{"frame", frame}, {"pointer", "down"}, {"screen", {x, y}}},
                                  {{"frame", frame + 1}, {"pointer", "up"}, {"screen", {x, y}}}});
}

// The string ends in a space so that callers can append their own options directly. The clock is
// fixed by --now, which lets a test check the times in the records, and all the files written go
// to the test's own folder.
std::string services_run(const TempDir& dir, int frames) {
    return "--headless --scene Splash --frames " + std::to_string(frames) +
           " --device-memory 4096 --now 2026-12-24T10:00:00Z --remote-config " +
           GRABLINE_CONTENT_DIR + "/services/remote_config.json --prefs " +
           dir.file("prefs.sqlite") + " --state-out " + dir.file("state.json") + " --events-out " +
           dir.file("events.jsonl") + " --attribution-out " + dir.file("attribution.jsonl") + " ";
}

// Matches any part of the output, not just a whole line, and says nothing about how often or in
// what order the text appears.
bool has(const std::string& output, const std::string& line) {
    return output.find(line) != std::string::npos;
}

struct ModeCase {
    const char* mode;
    std::vector<std::string> lines;   // in the log
    std::vector<std::string> absent;  // never in the log
};

// The focus is lost at frame 300 and comes back at 302, about 5 s in at 60 frames a second. An ad
// with the 1.5 s latency has loaded by then, while one that takes 15 s has not. The run ends at
// frame 420, or 7 s, so the slow ad's loading line must be absent from the whole log.
TEST(AdsCommandLine, EachModeAnswersTheAppOpenAdOfAFocusReturn) {
    const ModeCase cases[] = {
        {"fill",
         {"App open ad loaded", "AppOpenAdShowed", "Displayed app open ad",
          "App open ad paid 15000 USD."},
         {"AdIsNotAvailable"}},
        {"nofill",
         {"Failed to load the ad. (reason: no fill)", "AdIsNotAvailable"},
         {"AppOpenAdShowed"}},
        {"fail-show",
         {"AppOpenAdShowed",
          "App open ad failed to open full screen content with error : the ad could not be "
          "presented"},
         {"Displayed app open ad"}},
        // Ten times the 1.5 s latency: not there yet when the player comes back at 5 s.
        {"slow", {"AdIsNotAvailable"}, {"App open ad loaded"}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new folder for each mode, so that no mode starts from the store another one left
        // behind.
        TempDir dir;
        nlohmann::json script = nlohmann::json::array(
            {{{"frame", 300}, {"focus", false}}, {{"frame", 302}, {"focus", true}}});
        write_file(dir.file("focus.json"), script.dump());
        const auto run = run_grabline(services_run(dir, 420) + "--ads " + c.mode + " --input " +
                                      dir.file("focus.json"));
        ASSERT_EQ(run.exit_code, 0) << run.output;
        for (const auto& line : c.lines) EXPECT_TRUE(has(run.output, line)) << line;
        for (const auto& line : c.absent) EXPECT_FALSE(has(run.output, line)) << line;
    }
}

// A brand-new player goes from the splash to level 1; Skip (above the bottom banner's band)
// once the rewarded video has loaded.
nlohmann::json skip_at(int frame, bool banner_shown = true) {
    // The height must match the mode: 136 when a banner takes the bottom of the screen, 50 when
    // none was filled.
    return tap(frame, 420, banner_shown ? 136 : 50);
}

TEST(AdsCommandLine, AWatchedVideoSkipsTheLevelAndItsRevenueIsAttributed) {
    TempDir dir;
    // Skip is pressed at frame 800. The video then takes 360 frames and the next load 150, which
    // brings the run to about frame 1310. Ending at 1330 leaves some 20 frames to spare; a shorter
    // run would miss the reloaded video checked at the end.
    write_file(dir.file("skip.json"), skip_at(800).dump());
    // The video runs 6 s; the next one is loaded 2.5 s after it closed.
    const auto run = run_grabline(services_run(dir, 1330) + "--input " + dir.file("skip.json"));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "Level01");
    EXPECT_EQ(the_component(state["report"], "GameManager")["panel"], "Won") << run.output;
    // The default of 0 turns a missing key into an ordinary mismatch.
    EXPECT_EQ(state["prefs"].value("Level01", 0), 1);
    EXPECT_TRUE(has(run.output, "house ad rewarded on screen (grabline-rewarded)"));
    EXPECT_TRUE(has(run.output,
                    "[AdjustRevenueLogger] Ad Revenue Logged: 0.05 USD, Source: house_ad_network"));

    std::ifstream lines(dir.file("attribution.jsonl"));
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    // Stops here if records are missing, since the loop below would pass its checks on an empty
    // list.
    ASSERT_GE(records.size(), 2u) << "the banner's impression and the video's";
    bool video = false;
    for (const auto& r : records) {
        EXPECT_EQ(r["source"], "house_ad_network");
        EXPECT_EQ(r["currency"], "USD");
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // run lasts about 22 s from 10:00:00, so the hour cannot change.
        EXPECT_EQ(r["time"].get<std::string>().rfind("2026-12-24T10:", 0), 0u) << r.dump();
        // One record with the video's revenue is enough, wherever it stands in the file.
        video = video || r["revenue"] == 0.05;
    }
    EXPECT_TRUE(video);
    const auto ads = the_component(state["report"], "adsManager");
    // The whole object is compared, so an extra or missing key fails as well as a wrong id.
    EXPECT_EQ(ads["rewardBasedVideo"], (nlohmann::json{{"id", "grabline-rewarded"}}))
        << "the next video has loaded";
    EXPECT_EQ(ads["myBannerView"], (nlohmann::json{{"id", "grabline-banner-bottom"}}));
}

TEST(AdsCommandLine, AVideoClosedEarlySkipsNothing) {
    TempDir dir;
    write_file(dir.file("skip.json"), skip_at(800).dump());
    // The run goes on for 450 frames, or 7.5 s, after the tap. That is longer than the full 6 s
    // video, so a reward given at its normal end would still be caught.
    const auto run = run_grabline(services_run(dir, 1250) + "--ads-close early --input " +
                                  dir.file("skip.json"));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_TRUE(has(run.output, "house ad rewarded closed"));
    EXPECT_NE(the_component(state["report"], "GameManager")["panel"], "Won");
    // The key must be absent altogether, which is stricter than a stored 0.
    EXPECT_FALSE(state["prefs"].contains("Level01"));
}

TEST(AdsCommandLine, WithNoFillSkipShowsTheNotAvailableNotice) {
    TempDir dir;
    // With no fill there is no banner, so the tap uses the lower position. No video plays either,
    // so 30 frames after the tap are enough for the notice.
    write_file(dir.file("skip.json"), skip_at(800, /*banner_shown=*/false).dump());
    const auto run =
        run_grabline(services_run(dir, 830) + "--ads nofill --input " + dir.file("skip.json"));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["objects"]["Canvas/SafeArea/VideoNotAvailable"]["active"], true);
    EXPECT_TRUE(has(run.output, "Rewarded ad failed to load an ad with error : "));
}

TEST(AdsCommandLine, TheSecondLossInARowBringsAnInterstitial) {
    TempDir dir;
    {
        // A returning player whose last completed level is 4: Play opens level 5.
        std::string error;
        // The store is filled and saved inside this block, so the handle is gone before the
        // program opens the same file.
        auto prefs = engine::Prefs::open(dir.file("prefs.sqlite"), &error);
        ASSERT_TRUE(prefs) << error;
        prefs->SetInt("FirstTimeInstallOnDevice", 1);
        prefs->SetInt("CurrentLevel", 4);
        prefs->Save();
    }
    std::ifstream drag(std::string(GRABLINE_TEST_DATA_DIR) + "/e2e/lose_rope_level05.json");
    const nlohmann::json lose = nlohmann::json::parse(drag);
    nlohmann::json script = tap(150, 270, 364);  // Play
    // Shifts the recorded drag to begin at the given frame. Each event is copied, so the recording
    // keeps its own frame numbers and can be replayed a second time.
    const auto lose_from = [&](int start) {
        for (auto e : lose) {
            e["frame"] = e["frame"].get<int>() + start;
            script.push_back(e);
        }
    };
    // Events must be appended in frame order, because a script whose frames go backwards is
    // refused. The recording therefore has to end before the tap at 690, and its second replay,
    // from 730, has 230 frames to lose the level before the run stops at 960.
    lose_from(180);
    for (auto& e : tap(690, 270, 503)) script.push_back(e);  // Try again, once it may be pressed
    lose_from(730);
    write_file(dir.file("lose.json"), script.dump());

    const auto run = run_grabline(services_run(dir, 960) + "--input " + dir.file("lose.json"));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "Level05");
    const auto ads = the_component(state["report"], "adsManager");
    EXPECT_EQ(ads["failCount"], 0) << "back to 0 when the loss interstitial is shown";
    const auto shown = run.output.find("house ad interstitial on screen (grabline-interstitial)");
    EXPECT_NE(shown, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("house ad interstitial on screen"), shown) << "only one";
    const auto events = event_names(dir.file("events.jsonl"));
    // A fail count of 0 would also fit a run that never lost, so the events have to show both
    // losses.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_failed_5"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitial_Shown"), 1);
}

TEST(AdsCommandLine, BadAdOptionsAreRefused) {
    TempDir dir;
    for (const char* bad : {"--ads sometimes", "--ads-close later"}) {
        SCOPED_TRACE(bad);
        const auto run =
            run_grabline("--headless --frames 1 --prefs " + dir.file("p.sqlite") + " " + bad);
        EXPECT_NE(run.exit_code, 0);
        // Only the option's name is looked for, cut at the first space: "--ads-close later" gives
        // "--ads-close". The rest of the message may be reworded freely.
        EXPECT_TRUE(has(run.output, std::string(bad).substr(0, std::string(bad).find(' '))))
            << run.output;
    }
}

}  // namespace
}  // namespace app_test
