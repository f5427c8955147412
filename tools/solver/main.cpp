// grabline-solve: finds a winning drag for a level by playing candidate drags in the real game,
// headless, and stores the first that wins as an input script (the program's --input format).
//
//   grabline-solve content/scenes/levels/level05.json     solve one level (or several)
//   grabline-solve --report                               solve every level, print the table
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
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
// A win that grazes a hazard (a spinner missed by luck of timing) proves nothing a player can
// repeat: a solution must keep at least this much room, world units.
constexpr float kMinClearance = 0.15f;

struct Solution {
    solver::PlayResult play;
    std::vector<engine::Vec2> path;
    std::vector<engine::ScriptedEvent> events;
    int tried = 0;
    double seconds = 0;
};

std::optional<Solution> solve(const std::string& file, int budget, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    solver::LevelSession session;
    if (!session.load(file, error)) return std::nullopt;
    Solution best;
    // Room first, then tighter margins when a level leaves no room.
    const float margins[][2] = {{0.12f, 0.35f}, {0.06f, 0.2f}, {0.02f, 0.1f}};
    for (const auto& margin : margins) {
        solver::SearchSettings settings;
        settings.wall_margin = margin[0];
        settings.hazard_margin = margin[1];
        const solver::DragPlanner planner(session.layout(), settings);
        for (const auto& path : planner.candidates(budget)) {
            if (best.tried >= budget) break;
            ++best.tried;
            auto events = engine::drag_events(kFirstFrame, solver::resample(path, kDragStep), 1);
            const int frames = events.back().frame + kFramesAfterDrag;
            const auto play = session.play(events, frames, error);
            if (!error.empty()) return std::nullopt;
            if (play.won && play.clearance >= kMinClearance) {
                best.play = play;
                best.path = path;
                best.events = std::move(events);
                best.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                return best;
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

std::string clearance_text(const solver::PlayResult& play) {
    return play.clearance >= solver::PlayResult::kNoHazard ? "no hazard"
                                                           : fmt::format("{:.2f}", play.clearance);
}

// A rough score of how much a level asks of the player.
double difficulty(const Solution& s) {
    const double tight = s.play.clearance < 0.25f ? 1.5 : s.play.clearance < 0.6f ? 0.75 : 0.0;
    return static_cast<double>(std::max(s.play.bends_at_grab, 0)) + 0.5 * s.play.most_bends +
           solver::path_length(s.path) / 8.0 + static_cast<double>(s.path.size() - 2) * 0.5 + tight;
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Finds a winning drag for each level and stores it as an input script"};
    std::string content = GRABLINE_CONTENT_DIR;
    std::string out_dir;
    std::vector<std::string> files;
    bool report = false;
    int budget = 60;
    cli.add_option("levels", files, "level files to solve");
    cli.add_option("--content", content, "the content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--out", out_dir, "where solutions go (default: <content>/levels/solutions)");
    cli.add_option("--budget", budget, "candidate drags played per level before giving up")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--report", report,
                 "solve every level and print a table of bends, length, clearance and time");
    CLI11_PARSE(cli, argc, argv);
    if (out_dir.empty()) out_dir = content + "/levels/solutions";
    if (report && files.empty()) files = all_levels(content);
    if (files.empty()) {
        std::cerr << "grabline-solve: name level files, or use --report for all levels\n";
        return 2;
    }
    engine::log::set_min_level(engine::log::Level::error);

    std::string error;
    if (!solver::LevelSession::prepare(content, error)) {
        std::cerr << "grabline-solve: " << error << "\n";
        return 1;
    }
    int failures = 0;
    double previous = -1;  // the last solved level's difficulty; negative: none
    if (report)
        std::cout << "| Level | Bends | Most bends | Path length | Clearance | Tries | Solve time "
                     "| Difficulty |  |\n"
                     "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& file : files) {
        error.clear();
        const auto solution = solve(file, budget, error);
        const std::string stem = fs::path(file).stem().string();
        if (!solution) {
            ++failures;
            std::cerr << "grabline-solve: " << error << "\n";
            if (report)
                std::cout << fmt::format("| {} | - | - | - | - | - | - | - | UNSOLVED |\n", stem);
            previous = -1;
            continue;
        }
        if (!write_solution(out_dir + "/" + stem + ".json", *solution, error)) {
            std::cerr << "grabline-solve: " << error << "\n";
            return 1;
        }
        const double score = difficulty(*solution);
        if (report) {
            const bool jump = previous >= 0 && score > previous + 2.5;
            std::cout << fmt::format(
                "| {} | {} | {} | {:.1f} | {} | {} | {:.2f} s | {:.1f} | {} |\n", stem,
                solution->play.bends_at_grab, solution->play.most_bends,
                solver::path_length(solution->path), clearance_text(solution->play),
                solution->tried, solution->seconds, score, jump ? "difficulty jump" : "");
        } else {
            std::cout << fmt::format(
                "{}: won after {} frames; drag {:.1f} long through {} turns, {} bends at the grab "
                "({} at most), clearance {}; {} tries, {:.2f} s; difficulty {:.1f}\n",
                stem, solution->play.frames, solver::path_length(solution->path),
                solution->path.size() - 2, solution->play.bends_at_grab, solution->play.most_bends,
                clearance_text(solution->play), solution->tried, solution->seconds, score);
        }
        previous = score;
    }
    return failures == 0 ? 0 : 1;
}
