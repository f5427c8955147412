// Every level ships with a stored winning drag (content/levels/solutions/levelNN.json, written by
// grabline-solve). Each one is replayed through the real program, headless, on a fresh store:
// the level must be won, with its won panel shown and "level_completed_N" sent.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

namespace fs = std::filesystem;

const std::string kContent = GRABLINE_CONTENT_DIR;

std::string fmt_level(int n) {
    return (n < 10 ? "level0" : "level") + std::to_string(n);
}

std::string level_file(int n) {
    return kContent + "/scenes/levels/" + fmt_level(n) + ".json";
}
std::string solution_file(int n) {
    return kContent + "/levels/solutions/" + fmt_level(n) + ".json";
}

struct Replay {
    int exit_code = -1;
    std::string output;
    nlohmann::json state;
    std::vector<std::string> events;
};

// A folder of its own for each replay, named after the level and the caller's tag, so that
// replays on several threads never share one; removed at the end.
class ReplayDir {
  public:
    ReplayDir(int n, const std::string& tag)
        : path_(fs::temp_directory_path() / ("grabline-levels-" + std::to_string(::getpid()) + "-" +
                                             tag + "-" + std::to_string(n))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ReplayDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Plays `script` on level `n` from a fresh store, long enough for the run back and the panel.
Replay replay(int n, const std::string& script, const std::string& tag) {
    const ReplayDir dir(n, tag);
    Replay r;
    try {
        const auto events = nlohmann::json::parse(std::ifstream(script));
        const int last_frame = events.empty() ? 0 : events.back().at("frame").get<int>();
        const RunResult run =
            run_grabline("--level-file " + level_file(n) + " --headless --frames " +
                         std::to_string(last_frame + 400) + " --prefs " + dir.file("prefs.sqlite") +
                         " --input " + script + " --state-out " + dir.file("state.json") +
                         " --events-out " + dir.file("events.jsonl"));
        r.exit_code = run.exit_code;
        r.output = run.output;
        if (run.exit_code == 0) {
            r.state = read_json(dir.file("state.json"));
            r.events = event_names(dir.file("events.jsonl"));
        }
    } catch (const std::exception& e) {
        r.exit_code = -1;
        r.output += std::string("\nreplay of ") + script + " failed: " + e.what();
    }
    return r;
}

bool won(const Replay& r, int n) {
    return r.exit_code == 0 &&
           the_component(r.state["report"], "LevelHandler")["outcome"] == "Won" &&
           the_component(r.state["report"], "GameManager")["panel"] == "Won" &&
           std::count(r.events.begin(), r.events.end(), "level_completed_" + std::to_string(n)) ==
               1;
}

TEST(LevelSolutions, EveryStoredDragWinsItsLevel) {
    std::vector<int> levels;
    for (int n = 1; n <= 100; ++n)
        if (fs::exists(level_file(n))) levels.push_back(n);
    ASSERT_FALSE(levels.empty()) << "no level files under " << kContent << "/scenes/levels";
    for (int n : levels)
        ASSERT_TRUE(fs::exists(solution_file(n))) << fmt_level(n) << " has no stored solution";

    std::vector<Replay> results(levels.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < levels.size(); i = next++)
            results[i] = replay(levels[i], solution_file(levels[i]), "all");
    };
    std::vector<std::thread> workers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
    for (auto& w : workers) w.join();

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Replay& r = results[i];
        SCOPED_TRACE(fmt_level(levels[i]));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_TRUE(won(r, levels[i]))
            << "outcome " << the_component(r.state["report"], "LevelHandler")["outcome"]
            << ", panel " << the_component(r.state["report"], "GameManager")["panel"];
    }
}

// The replay tells a win from anything less: the same drag cut off halfway leaves the level open.
TEST(LevelSolutions, ADragCutShortWinsNothing) {
    const int n = 4;
    ASSERT_TRUE(fs::exists(solution_file(n)));
    auto events = nlohmann::json::parse(std::ifstream(solution_file(n)));
    ASSERT_GT(events.size(), 4u);
    events.erase(events.begin() + static_cast<long>(events.size() / 2), events.end());
    const ReplayDir dir(n, "short");
    write_file(dir.file("short.json"), events.dump());
    const Replay r = replay(n, dir.file("short.json"), "cut");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(won(r, n));
    EXPECT_EQ(the_component(r.state["report"], "LevelHandler")["outcome"], "None");
}

}  // namespace
}  // namespace app_test
