// SIGTERM and SIGINT end a headless run as a normal end: the store is saved, the state
// written, and the exit status says which signal stopped it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/run_grabline.hpp"

namespace app_test {
namespace {

struct StopCase {
    const char* name;
    int signal_number;
    int exit_code;
};

class StopSignals : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignals, EndTheRunAsANormalEnd) {
    TempDir dir;
    const std::string store = dir.file("p.sqlite"), state = dir.file("state.json");
    const std::string log = dir.file("run.log"), events = dir.file("events.jsonl");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(GRABLINE_BINARY, GRABLINE_BINARY, "--headless", "--scene", "Level01", "--frames",
              "100000000", "--prefs", store.c_str(), "--state-out", state.c_str(), "--log",
              log.c_str(), "--events-out", events.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Frames run once the level has sent its first event; then the signal comes mid-play.
    for (int i = 0; i < 600 && read_file(events).find("level_started") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(child, GetParam().signal_number), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, status " << status << "\n"
                                   << read_file(log);
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exit_code) << read_file(log);

    const auto dumped = read_json(state);
    EXPECT_GT(dumped["frame"].get<long long>(), 0);
    EXPECT_LT(dumped["frame"].get<long long>(), 100000000);
    EXPECT_NE(read_file(log).find("stopped by signal"), std::string::npos);
    // The next start reads what the stopped run stored.
    const RunResult again = run_grabline("--headless --scene Demo --frames 0 --prefs " + store +
                                         " --state-out " + dir.file("again.json"));
    ASSERT_EQ(again.exit_code, 0) << again.output;
    EXPECT_EQ(read_json(dir.file("again.json"))["prefs"]["FirstTimeInstallOnDevice"], 1)
        << read_json(dir.file("again.json"))["prefs"].dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals,
                         ::testing::Values(StopCase{"Term", SIGTERM, 143},
                                           StopCase{"Interrupt", SIGINT, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
