// grabline-solve: finds a winning drag for a level by playing candidate drags in the real game,
// headless, and stores the first that wins as an input script (the program's --input format).
//
//   grabline-solve content/scenes/levels/level05.json     solve one level (or several)
//   grabline-solve --report                               solve every level, print the table
//   grabline-solve --json [--jobs N] [levels...]          the measures of each level as JSON
//
// Levels are proven in parallel, one worker process per core (--jobs); each level is solved on
// its own fresh engine, so the results do not depend on how the levels are shared out.
#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drag_search.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "level_session.hpp"

namespace fs = std::filesystem;

namespace {

// The drag moves the pointer this far each frame (6 world units a second at 60 frames).
constexpr float kDragStep = 0.1f;
constexpr int kFirstFrame = 5;
// After the drag: the run back, the result pause and the panel.
constexpr int kFramesAfterDrag = 600;
// Once the finger lets go the hand stops; it has this long to finish reaching the goal.
constexpr int kGrabAfterRelease = 30;
// A win that grazes a hazard (a spinner missed by luck of timing) proves nothing a player can
// repeat: a solution must keep at least this much room, world units.
constexpr float kMinClearance = 0.15f;
// Drags that wait for a moving hazard: the paths tried, and the waits (frames) before it.
constexpr int kTimedPaths = 3;
constexpr int kWaitStep = 6;
constexpr int kMaxWait = 150;

struct Solution {
    solver::PlayResult play;
    std::vector<engine::Vec2> path;
    std::vector<engine::ScriptedEvent> events;
    int tried = 0;
    /// Frames the drag holds still before a moving hazard (-1: it needs no timing).
    int wait_frames = -1;
    /// Frames simulated over every candidate tried: the search's effort.
    long frames_played = 0;
    double seconds = 0;
};

std::optional<Solution> solve(const std::string& file, int budget, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    solver::LevelSession session;
    if (!session.load(file, error)) return std::nullopt;
    Solution best;
    // Room first, then tighter margins when a level leaves no room.
    const float margins[][2] = {{0.12f, 0.35f}, {0.06f, 0.2f}, {0.02f, 0.1f}};
    // Plays one candidate, the pointer's points one frame apart; true when it won with room to
    // spare (then `best` holds it).
    const auto play_points = [&](const std::vector<engine::Vec2>& path,
                                 const std::vector<engine::Vec2>& points) {
        ++best.tried;
        auto events = engine::drag_events(kFirstFrame, points, 1);
        const int frames = events.back().frame + kFramesAfterDrag;
        const auto play =
            session.play(events, frames, error, events.back().frame + kGrabAfterRelease);
        if (!error.empty()) return false;
        best.frames_played += play.frames;
        if (!play.won || play.clearance < kMinClearance) return false;
        best.play = play;
        best.path = path;
        best.events = std::move(events);
        best.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return true;
    };
    const auto attempt = [&](const std::vector<engine::Vec2>& path) {
        return play_points(path, solver::resample(path, kDragStep));
    };
    for (const auto& margin : margins) {
        solver::SearchSettings settings;
        settings.wall_margin = margin[0];
        settings.hazard_margin = margin[1];
        const solver::DragPlanner planner(session.layout(), settings);
        // The shortest path is always the first candidate, and most levels are won by it: it is
        // played before the costly search for the others.
        const auto direct = planner.path(session.layout().hand, session.layout().goal);
        if (!direct) continue;  // without it there are no candidates at all
        if (best.tried >= budget) break;
        if (attempt(*direct)) return best;
        if (!error.empty()) return std::nullopt;
        const auto candidates = planner.candidates(budget);
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            if (best.tried >= budget) break;
            if (attempt(candidates[i])) return best;
            if (!error.empty()) return std::nullopt;
        }
    }
    // A moving hazard in the way (one that circles the goal, say): plan through it and wait for
    // it, each wait a try of its own, the shortest first.
    for (const auto& margin : margins) {
        solver::SearchSettings settings;
        settings.wall_margin = margin[0];
        settings.hazard_margin = margin[1];
        settings.through_moving = true;
        const solver::DragPlanner planner(session.layout(), settings);
        for (const auto& path : planner.candidates(kTimedPaths)) {
            for (const auto& points :
                 solver::timed_drags(session.layout(), path, kDragStep, kWaitStep, kMaxWait)) {
                if (best.tried >= budget) break;
                if (play_points(path, points)) {
                    best.wait_frames =
                        static_cast<int>(points.size() - solver::resample(path, kDragStep).size());
                    return best;
                }
                if (!error.empty()) return std::nullopt;
            }
        }
    }
    error = fmt::format(
        "{}: no winning drag with {:.2f} of room found in {} tries (hand at ({:.2f}, {:.2f}), goal "
        "at ({:.2f}, "
        "{:.2f}))",
        file, kMinClearance, best.tried, session.layout().hand.x, session.layout().hand.y,
        session.layout().goal.x, session.layout().goal.y);
    return std::nullopt;
}

bool write_solution(const std::string& path, const Solution& s, std::string& error) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << engine::input_script_text(s.events);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// A rough score of how much a level asks of the player.
double difficulty(const Solution& s) {
    const double tight = s.play.clearance < 0.25f ? 1.5 : s.play.clearance < 0.6f ? 0.75 : 0.0;
    // A drag that has to wait for a moving hazard asks for timing on top of the way.
    const double timing = s.wait_frames >= 0 ? 1.0 : 0.0;
    return static_cast<double>(std::max(s.play.bends_at_grab, 0)) + 0.5 * s.play.most_bends +
           solver::path_length(s.path) / 8.0 + static_cast<double>(s.path.size() - 2) * 0.5 +
           tight + timing;
}

std::vector<std::string> all_levels(const std::string& content) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(content + "/scenes/levels"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;  // level9 before level10
    });
    return files;
}

// The curve's jump rule, kept with the levels' other rules in <content>/levels/curve.json and
// read by the prover too.
double read_max_rise(const std::string& content, std::string& error) {
    const std::string path = content + "/levels/curve.json";
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return 0;
    }
    try {
        return nlohmann::json::parse(in).at("maxRise").get<double>();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return 0;
    }
}

// What the solver found out about one level.
struct LevelReport {
    std::string name;
    std::optional<Solution> solution;
    /// The straight drag from the hand to the goal wins the level.
    bool straight_wins = false;
    double score = 0;
    std::string error;
};

LevelReport prove(const std::string& file, int budget, const std::string& out_dir) {
    LevelReport r;
    r.name = fs::path(file).stem().string();
    r.solution = solve(file, budget, r.error);
    if (!r.solution) return r;
    if (!write_solution(out_dir + "/" + r.name + ".json", *r.solution, r.error)) {
        r.solution.reset();
        return r;
    }
    r.score = difficulty(*r.solution);
    // A maze is not a maze when the hand can be pulled straight to the goal.
    solver::LevelSession session;
    std::string error;
    if (session.load(file, error)) {
        const std::vector<engine::Vec2> straight{session.layout().hand, session.layout().goal};
        const auto events =
            engine::drag_events(kFirstFrame, solver::resample(straight, kDragStep), 1);
        // The grab settles it: the run back to the anchor follows by itself, and no hazard
        // counts once the hand holds the goal.
        const int deadline = events.back().frame + kGrabAfterRelease;
        const auto play = session.play(events, deadline, error, deadline);
        r.straight_wins = error.empty() && play.grabbed && !play.lost;
    }
    if (!error.empty()) r.error = error;
    return r;
}

nlohmann::json optional_measure(float value, float none) {
    return value >= none ? nlohmann::json(nullptr)
                         : nlohmann::json(std::round(static_cast<double>(value) * 1000) / 1000);
}

nlohmann::json to_json(const LevelReport& r) {
    nlohmann::json j = {{"level", r.name}, {"solved", r.solution.has_value()}};
    if (!r.error.empty()) j["error"] = r.error;
    if (!r.solution) return j;
    const Solution& s = *r.solution;
    nlohmann::json route = nlohmann::json::array();
    for (const auto& p : s.path)
        route.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
    j.update({
        {"dragLength", std::round(solver::path_length(s.path) * 100) / 100},
        {"dragTurns", static_cast<int>(s.path.size()) - 2},
        {"bendsAtGrab", s.play.bends_at_grab},
        {"mostBends", s.play.most_bends},
        {"narrowestGap", optional_measure(s.play.narrowest_gap, solver::PlayResult::kNoGap)},
        {"hazardClearance", optional_measure(s.play.clearance, solver::PlayResult::kNoHazard)},
        {"tries", s.tried},
        {"waitFrames", s.wait_frames < 0 ? nlohmann::json(nullptr) : nlohmann::json(s.wait_frames)},
        {"framesSearched", s.frames_played},
        {"framesToWin", s.play.frames},
        {"straightWins", r.straight_wins},
        {"difficulty", std::round(r.score * 100) / 100},
        {"route", route},
    });
    return j;
}

// Proves `files` with `jobs` worker processes, level i going to worker i mod jobs; the reports
// come back in the order of `files`. Processes, not threads: every level gets an engine of its
// own, and the engine keeps its running instance in process-wide state.
std::vector<nlohmann::json> prove_all(const std::vector<std::string>& files, int jobs, int budget,
                                      const std::string& content, const std::string& out_dir,
                                      std::string& error) {
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(files.size())));
    std::vector<nlohmann::json> reports(files.size());
    std::vector<int> pipes;
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = "cannot make a pipe for a worker";
            return {};
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            error = "cannot start a worker process";
            return {};
        }
        if (pid == 0) {
            ::close(fds[0]);
            std::string prepare_error;
            const bool ready = solver::LevelSession::prepare(content, prepare_error);
            for (std::size_t i = static_cast<std::size_t>(w); i < files.size();
                 i += static_cast<std::size_t>(jobs)) {
                nlohmann::json line;
                if (ready) {
                    line = to_json(prove(files[i], budget, out_dir));
                } else {
                    line = {{"level", fs::path(files[i]).stem().string()},
                            {"solved", false},
                            {"error", prepare_error}};
                }
                line["index"] = i;
                const std::string text = line.dump() + "\n";
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
                    if (n <= 0) ::_exit(3);
                    done += static_cast<std::size_t>(n);
                }
            }
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        pipes.push_back(fds[0]);
        workers.push_back(pid);
    }
    std::vector<std::string> pending(pipes.size());
    std::size_t open = pipes.size();
    std::vector<bool> received(files.size(), false);
    while (open > 0) {
        std::vector<pollfd> polls;
        for (int fd : pipes)
            if (fd >= 0) polls.push_back({fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) continue;
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            const auto k = static_cast<std::size_t>(std::find(pipes.begin(), pipes.end(), p.fd) -
                                                    pipes.begin());
            char buffer[4096];
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(p.fd);
                pipes[k] = -1;
                --open;
                continue;
            }
            pending[k].append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending[k].find('\n')) != std::string::npos;) {
                auto line = nlohmann::json::parse(pending[k].substr(0, end));
                pending[k].erase(0, end + 1);
                const auto i = line.at("index").get<std::size_t>();
                line.erase("index");
                reports.at(i) = std::move(line);
                received.at(i) = true;
            }
        }
    }
    for (const pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            error = fmt::format("a worker process ended with status {}", status);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!received[i] && error.empty()) error = "no result for " + files[i];
    return reports;
}

std::string measure_text(const nlohmann::json& v) {
    return v.is_null() ? "none" : fmt::format("{:.2f}", v.get<double>());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Finds a winning drag for each level, stores it as an input script and measures "
        "what the level asks"};
    std::string content = GRABLINE_CONTENT_DIR;
    std::string out_dir;
    std::vector<std::string> files;
    bool report = false;
    bool json = false;
    int budget = 60;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cli.add_option("levels", files, "level files to solve (default with --report or --json: all)");
    cli.add_option("--content", content, "the content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--out", out_dir, "where solutions go (default: <content>/levels/solutions)");
    cli.add_option("--budget", budget, "candidate drags played per level before giving up")
        ->check(CLI::PositiveNumber);
    cli.add_option("--jobs", jobs, "worker processes (default: one per core)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--report", report,
                 "print a table of bends, length, gap, clearance, effort and difficulty");
    cli.add_flag("--json", json, "print every level's measures as one JSON document");
    CLI11_PARSE(cli, argc, argv);
    if (out_dir.empty()) out_dir = content + "/levels/solutions";
    if ((report || json) && files.empty()) files = all_levels(content);
    if (files.empty()) {
        std::cerr << "grabline-solve: name level files, or use --report or --json for all levels\n";
        return 2;
    }
    engine::log::set_min_level(engine::log::Level::error);

    std::string error;
    const double max_rise = read_max_rise(content, error);
    if (!error.empty()) {
        std::cerr << "grabline-solve: " << error << "\n";
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    const auto reports = prove_all(files, jobs, budget, content, out_dir, error);
    if (!error.empty()) {
        std::cerr << "grabline-solve: " << error << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int failures = 0;
    for (const auto& r : reports) {
        if (r.at("solved").get<bool>()) continue;
        ++failures;
        std::cerr << "grabline-solve: " << r.value("error", r.at("level").get<std::string>())
                  << "\n";
    }
    if (json) {
        std::cout << nlohmann::json({{"jobs", std::min<int>(jobs, static_cast<int>(files.size()))},
                                     {"seconds", std::round(seconds * 100) / 100},
                                     {"maxRise", max_rise},
                                     {"levels", reports}})
                         .dump(1)
                  << "\n";
        return failures == 0 ? 0 : 1;
    }
    if (report)
        std::cout
            << "| Level | Bends | Most bends | Drag length | Narrowest gap | Clearance | Tries "
               "| Frames searched | Straight drag | Difficulty |  |\n"
               "|---|---|---|---|---|---|---|---|---|---|---|\n";
    double previous = -1;  // the last solved level's difficulty; negative: none
    for (const auto& r : reports) {
        const std::string stem = r.at("level");
        if (!r.at("solved").get<bool>()) {
            if (report)
                std::cout << fmt::format("| {} | - | - | - | - | - | - | - | - | - | UNSOLVED |\n",
                                         stem);
            previous = -1;
            continue;
        }
        const double score = r.at("difficulty");
        if (report) {
            const bool jump = previous >= 0 && score > previous + max_rise;
            std::cout << fmt::format(
                "| {} | {} | {} | {:.1f} | {} | {} | {} | {} | {} | {:.1f} | {} |\n", stem,
                r.at("bendsAtGrab").get<int>(), r.at("mostBends").get<int>(),
                r.at("dragLength").get<double>(), measure_text(r.at("narrowestGap")),
                measure_text(r.at("hazardClearance")), r.at("tries").get<int>(),
                r.at("framesSearched").get<long>(), r.at("straightWins") ? "wins" : "loses", score,
                jump ? "difficulty jump" : "");
        } else {
            std::cout << fmt::format(
                "{}: won; drag {:.1f} long through {} turns, {} bends at the grab ({} at most), "
                "narrowest gap {}, clearance {}; {} tries, {} frames searched; straight drag {}; "
                "difficulty {:.1f}\n",
                stem, r.at("dragLength").get<double>(), r.at("dragTurns").get<int>(),
                r.at("bendsAtGrab").get<int>(), r.at("mostBends").get<int>(),
                measure_text(r.at("narrowestGap")), measure_text(r.at("hazardClearance")),
                r.at("tries").get<int>(), r.at("framesSearched").get<long>(),
                r.at("straightWins") ? "wins" : "loses", score);
        }
        previous = score;
    }
    if (!json)
        std::cerr << fmt::format("grabline-solve: {} levels in {:.1f} s\n", files.size(), seconds);
    return failures == 0 ? 0 : 1;
}
