// The services through the real program: the bundled remote configuration applied, the consent
// form answered by scripted input and remembered by the next run, the dependency check's
// failure line, and the options that are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

// Builds the arguments for 90 headless frames of the Splash scene. The store and the dump have
// fixed names inside the folder, so a second call with the same TempDir continues from the first
// run's preferences and overwrites its state.json; read the dump before running again. The extra
// options go last and reach a shell through run_grabline, so spaces split them into separate
// arguments.
std::string splash_run(const TempDir& dir, const std::string& extra) {
    return "--headless --scene Splash --frames 90 --device-memory 4096 --prefs " +
           dir.file("prefs.sqlite") + " --state-out " + dir.file("state.json") + " " + extra;
}

TEST(ServicesCommandLine, TheBundledConfigurationIsAppliedOnTheSecondRead) {
    TempDir dir;
    const auto run =
        run_grabline(splash_run(dir, std::string("--remote-config ") + GRABLINE_CONTENT_DIR +
                                         "/services/remote_config.json"));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("RemoteConfig configured and ready!"), std::string::npos);
    // This error line is expected here: with an empty store, the minimum revenue has no usable
    // value when it is first read. Both this line and the later "applied" line must appear, though
    // the searches do not check their order.
    EXPECT_NE(run.output.find("Error: min_revenue_value is not a decimal number"),
              std::string::npos)
        << "a first run reads nothing at first";
    EXPECT_NE(run.output.find("Remote Config applied to AdsManager."), std::string::npos);
    EXPECT_NE(run.output.find("Online services initialised (production)"), std::string::npos);
    // The services' tables are not the game's keys.
    const auto state = read_json(dir.file("state.json"));
    EXPECT_FALSE(state["prefs"].contains("Ads_Handler"));
    // The dump is const, and a const nlohmann::json may only be indexed by keys that exist, so
    // these names must match the report exactly.
    const auto& report = state["report"];
    const auto& ads = report["adsManager"]["[persistent]/Services"];
    EXPECT_EQ(ads["isDataFetched"], true);
    EXPECT_EQ(ads["RequestOnce"], false) << "raised by the application, taken by the ad manager";
    EXPECT_EQ(ads["BannerAdID"], "grabline-banner-bottom");
    EXPECT_EQ(ads["interstitialWinFrequency"], 3);
    EXPECT_EQ(report["AppOpenAdManager"]["[persistent]/Services"]["isAppOpenEnabled"], true);
    const auto& fire = report["FireBaseInitialization"];
    EXPECT_EQ(fire["[persistent]/Services"]["isDataFetched"], true);
    EXPECT_EQ(fire["[persistent]/Services"]["oneRequest"], false);
    // The value the first read could not parse has become a number by the end of the same run.
    EXPECT_DOUBLE_EQ(fire["[persistent]/Services"]["minRevenueValue"].get<double>(), 0.25);
    EXPECT_EQ(fire["static"]["CanFireBase"], true);

    // Without a source the next run applies what the first one kept, and nothing fails loudly.
    const auto second = run_grabline(splash_run(dir, ""));
    // Same folder, so same prefs.sqlite, but no --remote-config: the values can only come from
    // what the first run stored.
    ASSERT_EQ(second.exit_code, 0) << second.output;
    EXPECT_NE(second.output.find("Remote Config applied to AdsManager."), std::string::npos);
    // The bare prefix catches any error line, including the min_revenue_value one that the first
    // run had to print.
    EXPECT_EQ(second.output.find("Error: "), std::string::npos) << second.output;
}

TEST(ServicesCommandLine, TheConsentFormIsAnsweredAndRememberedInTheEea) {
    TempDir dir;
    // The form's Consent button, in window pixels of the default 540x960 (origin bottom-left).
    std::ofstream(dir.file("answer.json"))
        << R"([{"frame": 60, "pointer": "down", "screen": [377, 375]},
               {"frame": 62, "pointer": "up", "screen": [377, 375]}])";
    // The temporary stream above closes at the end of its statement, so the script is complete on
    // disk before the child opens it. The release at frame 62 leaves 28 of the 90 frames for the
    // answer to be stored.
    const auto first =
        run_grabline(splash_run(dir, "--consent-region eea --input " + dir.file("answer.json")));
    ASSERT_EQ(first.exit_code, 0) << first.output;
    auto state = read_json(dir.file("state.json"));
    // The default of 0 makes an absent key fail as a plain mismatch instead of throwing.
    EXPECT_EQ(state["prefs"].value("UserAlowedConsent", 0), 1) << state["prefs"].dump();
    EXPECT_EQ(state["prefs"].value("consentobtained", 0), 1);

    // The arguments are spelled out because splash_run would reuse prefs.sqlite, where the consent
    // is already recorded. A separate store keeps this player unanswered.
    const auto unanswered =
        run_grabline("--headless --scene Splash --frames 90 --consent-region eea --prefs " +
                     dir.file("other.sqlite") + " --state-out " + dir.file("other.json"));
    ASSERT_EQ(unanswered.exit_code, 0) << unanswered.output;
    // Passes both when the key was never written and when it holds 0.
    EXPECT_EQ(read_json(dir.file("other.json"))["prefs"].value("UserAlowedConsent", 0), 0)
        << "without an answer the matter stays open";
}

TEST(ServicesCommandLine, AFailedDependencyCheckIsLogged) {
    TempDir dir;
    const auto run = run_grabline(splash_run(dir, "--services unavailable"));
    // A failed dependency check is logged without ending the game, so the exit code is still 0.
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("Could not resolve all Grabline services dependencies: "
                              "UnavailableOther"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("RemoteConfig configured and ready!"), std::string::npos);
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["report"]["FireBaseInitialization"]["[persistent]/Services"]["app"], "");
    EXPECT_EQ(state["report"]["adsManager"]["[persistent]/Services"]["isDataFetched"], false);
}

TEST(ServicesCommandLine, TheGateStaysClosedUntilThePrivacyNoticeIsAccepted) {
    TempDir dir;
    const auto run = run_grabline(splash_run(dir, ""));
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // A missing object would read as null, which does not equal false, so a renamed path fails
    // here instead of passing unnoticed.
    EXPECT_EQ(read_json(dir.file(
                  "state.json"))["objects"]["[persistent]/Services/InAppHandler"]["active"],
              false)
        << "a brand-new player has not accepted the notice yet";
}

TEST(ServicesCommandLine, MalformedServiceOptionsAreRefused) {
    TempDir dir;
    // One bad step inside an otherwise valid script shows that the contents of an input file are
    // checked too, not just the options.
    std::ofstream(dir.file("bad_step.json")) << R"([{"frame": 3, "clock": "+4x"}])";
    struct Case {
        std::string arguments;
        // Matched as a substring of the combined output, so a row may give only the telling part
        // of the message.
        std::string message;
    } cases[] = {
        {"--now 2026-13-01T00:00:00Z", "--now: \"2026-13-01T00:00:00Z\" is not a UTC time"},
        {"--now tomorrow", "--now: \"tomorrow\" is not a UTC time"},
        {"--device-id 1234", "--device-id: \"1234\" is not a device id of 32 hexadecimal digits"},
        {"--remote-config http://example.com/config", "the address must be on this machine"},
        {"--remote-config https://127.0.0.1/config", "only http:// addresses are served"},
        {"--consent-region mars", "--consent-region"},
        {"--input " + dir.file("bad_step.json"), "is not a clock step like +4h"},
        {"--culture en-us",
         "--culture: unknown culture \"en-us\"; known: invariant, en-US, fr-FR, de-DE"},
        {"--culture \"\"", "--culture: unknown culture \"\"; known: invariant"},
    };
    for (const Case& c : cases) {
        // Every row shares the same two checks; the trace names the arguments that failed.
        SCOPED_TRACE(c.arguments);
        // A single frame keeps the run short even if a bad option were accepted.
        const auto run = run_grabline("--headless --frames 1 --prefs " + dir.file("p.sqlite") +
                                      " " + c.arguments);
        // EXPECT lets the remaining rows run after a failure. A crash also passes this check,
        // since run_grabline then returns -1; the message check below tells a refusal from a
        // crash.
        EXPECT_NE(run.exit_code, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace app_test
