// Bad values, outputs that would land on the store or nowhere, and bad files named on the
// command line are refused at start with a short message; nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadLine {
    const char* name;
    std::string arguments;  // "{dir}" stands for the test's folder; --prefs is {dir}/p.sqlite
    std::string file_text;  // written to {dir}/file.json when not empty
    std::string expected;   // part of the message, with "{dir}" replaced too
};

// Replaces every mark, as some expected messages hold the folder twice. The search starts over
// from the beginning each time, so the folder's own path must not contain the mark, or the loop
// would not end.
std::string with_dir(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, dir);
    return text;
}

// The fixture holds no state: each row makes its own folder and store in the test body, so rows
// cannot affect one another.
class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, AreRefusedWithAShortMessageAndLeaveTheStoreAlone) {
    const BadLine& c = GetParam();
    TempDir dir;
    const std::string store = dir.file("p.sqlite");
    // A good run first creates the store, so the refused run has a real file it could damage. Size
    // and time are read only after this, and every later comparison rests on it.
    ASSERT_EQ(run_grabline("--headless --scene Demo --frames 1 --prefs " + store).exit_code, 0);
    const auto store_size = std::filesystem::file_size(store);
    const auto store_time = std::filesystem::last_write_time(store);
    if (!c.file_text.empty()) write_file(dir.file("file.json"), c.file_text);

    // The same store is passed again, so a row that names {dir}/p.sqlite as an output points at
    // the very file in use.
    const RunResult r =
        run_grabline(with_dir(c.arguments, dir.path().string()) + " --prefs " + store);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find(with_dir(c.expected, dir.path().string())), std::string::npos)
        << r.output;
    // The limit covers everything the program printed, so a correct message buried in a long log
    // fails too.
    EXPECT_LT(r.output.size(), 600u) << r.output;
    EXPECT_EQ(std::filesystem::file_size(store), store_size);
    // The time is needed besides the size, since a rewrite of equal length would leave the size
    // unchanged.
    EXPECT_EQ(std::filesystem::last_write_time(store), store_time);
}

// Most rows sit just past a limit or reach a protected file by a detour. The seed
// 18446744073709551616 is 2^64, one more than 64 bits can hold, and 1e400 lies beyond a double's
// largest value, about 1.8e308. The "/./" and "/sub/../" paths need the location compared rather
// than the text. The -wal and -shm names are SQLite's side files, which belong to the store as
// much as the main file does. The JSON rows also expect the path of the faulty value within the
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(
        BadLine{"FrameTimeNotANumber", "--headless --dt nan --frames 1", "",
                "--dt: expected a number from 0.0001 to 1, got \"nan\""},
        BadLine{"FrameTimeInfinite", "--headless --dt inf --frames 1", "", "got \"inf\""},
        BadLine{"SeedBeyond64Bits", "--headless --seed 18446744073709551616 --frames 1", "",
                "--seed: expected a whole number from 0 to 18446744073709551615"},
        BadLine{"NegativeSeed", "--headless --seed -1 --frames 1", "", "--seed: expected"},
        BadLine{"NegativeFrames", "--headless --frames -1", "",
                "--frames: expected a whole number from 0, got \"-1\""},
        BadLine{"StateOutOnTheStore",
                "--headless --scene Demo --frames 1 --state-out {dir}/p.sqlite", "",
                "--state-out: {dir}/p.sqlite is a file of the preference store"},
        BadLine{"ScreenshotOnTheStoresWal",
                "--headless --scene Demo --frames 1 --screenshot {dir}/p.sqlite-wal", "",
                "--screenshot: {dir}/p.sqlite-wal is a file of the preference store"},
        BadLine{"EventsOutOnTheStoresShm",
                "--headless --scene Demo --frames 1 --events-out {dir}/./p.sqlite-shm", "",
                "--events-out: {dir}/./p.sqlite-shm is a file of the preference store"},
        BadLine{"LogOnTheStoreByAnotherPath",
                "--headless --scene Demo --frames 1 --log {dir}/sub/../p.sqlite", "",
                "--log: {dir}/sub/../p.sqlite is a file of the preference store"},
        BadLine{"EventsOutIntoAMissingFolder",
                "--headless --scene Demo --frames 1 --events-out {dir}/none/e.jsonl", "",
                "--events-out: the folder {dir}/none of {dir}/none/e.jsonl does not exist"},
        BadLine{"LogIntoAMissingFolder",
                "--headless --scene Demo --frames 1 --log {dir}/none/l.txt", "",
                "--log: the folder {dir}/none of {dir}/none/l.txt does not exist"},
        BadLine{"EventsOutOntoAFolder", "--headless --scene Demo --frames 1 --events-out {dir}", "",
                "--events-out: {dir} is a folder"},
        BadLine{"LevelFileIsADevice", "--headless --level-file /dev/zero --frames 1", "",
                "/dev/zero: cannot read the file: it is not a regular file"},
        BadLine{"InputIsADevice", "--headless --scene Demo --input /dev/zero", "",
                "/dev/zero: cannot open input script: it is not a regular file"},
        BadLine{"LevelNumberBeyondADouble", "--headless --level-file {dir}/file.json --frames 1",
                R"({"objects": [{"name": "A", "transform": {"position": [0, 1e400]}}]})",
                "{dir}/file.json: /objects/0/transform/position/1: the number 1e400 is out of "
                "range"},
        BadLine{"InputNumberBeyondADouble", "--headless --scene Demo --input {dir}/file.json",
                R"([{"frame": 1, "pointer": "down", "world": [1e400, 0]}])",
                "{dir}/file.json: /0/world/0: the number 1e400 is out of range"},
        BadLine{"InputEventsOutOfOrder", "--headless --scene Demo --input {dir}/file.json",
                R"([{"frame": 9, "key": "A"}, {"frame": 3, "key": "B"}])",
                "{dir}/file.json: /1/frame: the frame 3 comes before frame 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line refused before the game starts exits with 2, as a usage error does; a file it
// names that cannot be used exits with 1; help is not an error.
TEST(BadCommandLines, ExitWithTheStatusOfAUsageError) {
    // The device row gives 1 because its option is well formed and the failure comes only when the
    // file is to be read. The rows with 2 fail on the options themselves.
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"--headless --frames abc", 2},
        {"--headless --ads plenty", 2},
        {"--headless --no-such-option", 2},
        {"--headless --dt nan", 2},
        {"--headless --window 10x10", 2},
        {"--headless --level-file /dev/zero --frames 1", 1},
        {"--help", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult r = run_grabline(c.arguments);
        // The exact status matters here, while the parameterised test above accepts any failure.
        EXPECT_EQ(r.exit_code, c.status) << r.output;
    }
}

}  // namespace
}  // namespace app_test
