// The game killed (SIGKILL: no destructor, no last save) at random moments while it plays real
// levels through one store: after every kill the store opens without a complaint, holds every
// value the game had reported saved, and the game starts on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_grabline.hpp"
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLevels = 5;  // the rounds cycle through the first levels

std::string level_name(int n) {
    return (n < 10 ? "level0" : "level") + std::to_string(n);
}

// Saves the game reported in its debug log, in order: {"key": value}, a deleted key as null.
std::vector<json> saves_in_log(const std::string& log) {
    std::vector<json> saves;
    std::istringstream lines(read_file(log));
    const std::string mark = "[debug] prefs: saved ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(mark, 0) != 0) continue;
        try {
            saves.push_back(json::parse(line.substr(mark.size())));
        } catch (const json::exception&) {
            // A line cut short by the kill was not finished, so not reported.
        }
    }
    return saves;
}

void apply(const json& save, std::map<std::string, json>& values) {
    if (save.contains("*")) values.clear();
    for (const auto& [key, value] : save.items()) {
        if (key == "*") continue;
        if (value.is_null()) {
            values.erase(key);
        } else {
            values[key] = value;
        }
    }
}

json stored_value(const engine::Prefs& prefs, const std::string& key) {
    for (const auto& e : prefs.entries()) {
        if (e.key != key) continue;
        if (e.kind == engine::Prefs::Entry::Kind::Int) return e.i;
        if (e.kind == engine::Prefs::Entry::Kind::Float) return e.f;
        return e.s;
    }
    return nullptr;
}

class KillDuringPlay {
  public:
    explicit KillDuringPlay(unsigned seed) : random_(seed) {}

    // Plays level `n` in a child and kills it after `delay` (or lets it end first).
    void round(int n, std::chrono::microseconds delay) {
        const std::string script =
            std::string(GRABLINE_CONTENT_DIR) + "/levels/solutions/" + level_name(n) + ".json";
        const std::string log = dir_.file("round.log");
        fs::remove(log);
        const std::string scene = "Level" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        const std::vector<std::string> args = {
            GRABLINE_BINARY, "--headless", "--scene", scene,         "--input", script, "--frames",
            "500",           "--prefs",    store(),   "--debug-log", "--log",   log};
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The log file is what the test reads; the terminal stays quiet.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + delay;
        pid_t done = 0;
        while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (done == 0) {
            kill(child, SIGKILL);
            done = waitpid(child, &status, 0);
        }
        ASSERT_EQ(done, child);
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(ended || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            << "status " << status << "\n"
            << read_file(log);
        kills_ += !ended;

        // What this round may have committed after its last reported save: the values a whole
        // run of this level saves (seen in the first run of it that ended by itself).
        const std::vector<json> saves = saves_in_log(log);
        std::map<std::string, json> reported = values_;
        for (const json& save : saves) apply(save, reported);
        if (ended) {
            for (const json& save : saves) apply(save, whole_run_[n]);
        }
        check_store(reported, n);
        values_ = std::move(reported);
    }

    // A value the store holds in place of the reported one, when it is the value a whole run
    // of this level saves, came from a commit whose log line the kill cut off: it becomes the
    // reported value for the rounds after.
    void check_store(std::map<std::string, json>& reported, int n) {
        engine::log::begin_capture();
        std::string error;
        auto prefs = engine::Prefs::open(store(), &error);
        const std::string logged = engine::log::end_capture();
        ASSERT_TRUE(prefs) << error;
        EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
        for (const auto& item : fs::directory_iterator(dir_.path())) {
            ASSERT_EQ(item.path().filename().string().find("corrupt"), std::string::npos)
                << "a store was set aside: " << item.path();
        }
        for (auto& [key, value] : reported) {
            const json stored = stored_value(*prefs, key);
            if (stored == value) continue;
            const auto later = whole_run_[n].find(key);
            EXPECT_TRUE(later != whole_run_[n].end() && later->second == stored)
                << "\"" << key << "\" was reported saved as " << value.dump() << ", the store has "
                << stored.dump();
            value = stored;
        }
    }

    // The game starts on the store as it is and keeps what it holds.
    void start_game_on_store() {
        const RunResult r = run_grabline("--headless --scene MainMenu --frames 2 --prefs " +
                                         store() + " --state-out " + dir_.file("state.json"));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const json prefs = read_json(dir_.file("state.json"))["prefs"];
        for (const auto& [key, value] : values_) {
            EXPECT_TRUE(prefs.contains(key)) << "\"" << key << "\" is gone after a start";
        }
    }

    void run(int rounds) {
        // A run of each level that ends by itself first: how long a round lasts, and what it
        // saves.
        using Clock = std::chrono::steady_clock;
        Clock::duration longest{};
        for (int n = 1; n <= kLevels; ++n) {
            const auto begun = Clock::now();
            round(n, std::chrono::seconds(600));
            longest = std::max(longest, Clock::now() - begun);
            ASSERT_EQ(whole_run_[n].count("CurrentLevel"), 1u) << "level " << n << " was not won";
        }
        std::uniform_int_distribution<long long> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
        for (int r = 0; r < rounds; ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            if (r % 10 == 9) {  // a first start now and then: kills while the store is made
                fs::remove_all(dir_.path());
                fs::create_directories(dir_.path());
                values_.clear();
            }
            round(r % kLevels + 1, std::chrono::microseconds(moment(random_)));
            if (::testing::Test::HasFatalFailure()) return;
            if (r % 5 == 4) start_game_on_store();
        }
        start_game_on_store();
        EXPECT_GT(kills_, rounds / 2) << "most rounds must end by the kill";
    }

  private:
    std::string store() const { return dir_.file("prefs.sqlite"); }

    TempDir dir_;
    std::mt19937 random_;
    std::map<std::string, json> values_;  // every value reported saved so far
    std::map<int, std::map<std::string, json>> whole_run_;
    int kills_ = 0;
};

TEST(KillDuringPlay, TheStoreKeepsEverythingReportedSaved) {
    KillDuringPlay(20261224).run(30);
}

// `make soak`: the same for 500 rounds.
TEST(KillDuringPlaySoak, FiveHundredKills) {
    if (!std::getenv("GRABLINE_SOAK")) GTEST_SKIP() << "run by make soak";
    KillDuringPlay(7).run(500);
}

}  // namespace
}  // namespace app_test
