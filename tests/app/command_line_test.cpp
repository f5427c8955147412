// The program's command line as tools and tests use it: help, headless runs, the state dump,
// screenshots and the clear refusals of bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

// The list is kept by hand: an option missing from it is not checked, so a new one has to be added
// here to be covered.
TEST(CommandLine, HelpListsTheOptions) {
    const RunResult r = run_grabline("--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* option :
         {"--headless", "--scene", "--build-index", "--level-file", "--frames", "--dt", "--seed",
          "--prefs", "--state-out", "--input", "--events-out", "--screenshot", "--at-frame",
          "--window", "--device-memory", "--device-model", "--offline", "--safe-area", "--mobile"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, HeadlessRunWritesTheStateAndTheStore) {
    TempDir dir;
    const RunResult r =
        run_grabline("--headless --scene Demo --frames 5 --prefs " + dir.file("p.sqlite") +
                     " --state-out " + dir.file("state.json"));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto state = read_json(dir.file("state.json"));
    EXPECT_EQ(state["scene"], "Demo");
    // The dump's frame equals the number of frames asked for, so the state is that of the end of
    // the run.
    EXPECT_EQ(state["frame"], 5);
    EXPECT_TRUE(state["prefs"].is_object());
    EXPECT_TRUE(std::filesystem::exists(dir.file("p.sqlite")));
}

TEST(CommandLine, HeadlessScreenshotOfAFrame) {
    TempDir dir;
    // There is no --frames here: the run has to end by itself once the frame asked for is
    // captured.
    const RunResult r = run_grabline("--headless --scene Demo --prefs " + dir.file("p.sqlite") +
                                     " --screenshot " + dir.file("shot.png") + " --at-frame 3");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(dir.file("shot.png")));
    // Rules out an empty or barely started file; the picture itself is not examined.
    EXPECT_GT(std::filesystem::file_size(dir.file("shot.png")), 1000u);
}

// Reads in binary so that no byte is altered. A file that cannot be opened gives an empty string
// rather than an error, so callers must check for that.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A headless screenshot draws only its own frame, so what it shows must still be that frame:
// the same picture as the last frame of a run that stops there, and not the picture of a later
// one. The splash's loading bar moves every frame.
TEST(CommandLine, ScreenshotAtAFrameShowsThatFrameOnly) {
    TempDir dir;
    const std::string common = "--headless --scene Splash --prefs ";
    // Each shot has its own store, so nothing saved by one run can change the next. The status is
    // checked with EXPECT because GoogleTest's ASSERT macros cannot be used where a value is
    // returned.
    auto shot = [&](const std::string& name, const std::string& frames) {
        const RunResult r = run_grabline(common + dir.file(name + ".sqlite") + " --screenshot " +
                                         dir.file(name + ".png") + " " + frames);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        return file_bytes(dir.file(name + ".png"));
    };
    const std::string at_20 = shot("at20", "--at-frame 20 --frames 60");
    const std::string last_of_20 = shot("last20", "--frames 20");
    const std::string last_of_60 = shot("last60", "--frames 60");
    // Missing pictures would all be empty and so compare equal, which would let the next check
    // pass for nothing.
    ASSERT_FALSE(at_20.empty());
    // Comparing inside EXPECT_TRUE keeps the raw image bytes out of the failure message.
    EXPECT_TRUE(at_20 == last_of_20) << "frame 20 drawn alone differs from frame 20 of a run";
    EXPECT_FALSE(at_20 == last_of_60) << "the splash did not move: the case shows nothing";
}

TEST(CommandLine, WithoutADisplayTheWindowRunSaysHowToRun) {
    // The environment prefix removes both display variables and makes SDL use X11, so the window
    // cannot open even when the test runs on a desktop. The message must then name both ways out:
    // a virtual display or a headless run.
    TempDir dir;
    const RunResult r = run_grabline("--scene Demo --frames 1 --prefs " + dir.file("p.sqlite"),
                                     "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// As the name ends up in the test's name, it must be unique and contain no spaces or punctuation.
struct Refusal {
    const char* name;
    std::string arguments;
    std::string input_file_text;  // written to input.json when not empty
    std::string expected;         // part of the message
};

class CommandLineRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusals, SayWhatIsWrong) {
    TempDir dir;
    std::string arguments = GetParam().arguments + " --prefs " + dir.file("p.sqlite");
    // Only rows with a script get --input, so the others are refused for their own arguments
    // alone.
    if (!GetParam().input_file_text.empty()) {
        write_file(dir.file("input.json"), GetParam().input_file_text);
        arguments += " --input " + dir.file("input.json");
    }
    const RunResult r = run_grabline(arguments);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

// Each expected text is just the offending value, option or file, which leaves the wording free.
// The lone --at-frame must be answered by naming --screenshot, the option it lacks. The input row
// is well-formed JSON with an unknown pointer action, so it tests the check of the script's
// content rather than the parser.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusals,
    ::testing::Values(
        Refusal{"UnknownScene", "--headless --scene Nowhere --frames 1", "", "Nowhere"},
        Refusal{"BuildIndexOutOfRange", "--headless --build-index 999 --frames 1", "", "999"},
        Refusal{"BadWindowSize", "--window 10x10", "", "--window"},
        Refusal{"BadSafeArea", "--headless --safe-area 0,0,-5,10", "", "--safe-area"},
        Refusal{"AtFrameWithoutScreenshot", "--headless --at-frame 3", "", "--screenshot"},
        Refusal{"MalformedInput", "--headless --scene Demo",
                "[{\"frame\": 1, \"pointer\": \"sideways\"}]", "input.json"},
        Refusal{"MissingLevelFile", "--headless --level-file /nonexistent/level.json --frames 1",
                "", "level.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
