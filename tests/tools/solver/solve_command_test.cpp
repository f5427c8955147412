// The grabline-solve command as the level prover uses it: its --json measures of each level, the
// same whatever the number of worker processes, and a level that cannot load reported by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/run_grabline.hpp"

namespace {

const std::string kLevels = std::string(GRABLINE_TEST_DATA_DIR) + "/levels/";

struct SolveRun {
    // Stays -1 when the command cannot be started or does not exit normally, so it matches neither
    // the 0 nor the 1 the tests expect.
    int exit_code = -1;
    nlohmann::json report;
    std::string output;
};

SolveRun solve(const std::string& arguments, const app_test::TempDir& dir) {
    // Standard error goes to a file of its own, so that standard output holds nothing but the JSON
    // to be parsed.
    const std::string command = std::string(GRABLINE_SOLVER) + " --json --out " +
                                dir.file("solutions") + " " + arguments + " 2>" +
                                dir.file("stderr.txt");
    SolveRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // The pipe is read to its end before pclose waits for the command; a report larger than the
    // pipe's buffer would otherwise block the writer.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions turned off, output that is not JSON gives a discarded value instead of
    // throwing, and the tests can fail on the exit code with the raw output printed.
    run.report = nlohmann::json::parse(run.output, nullptr, false);
    return run;
}

TEST(SolveCommand, MeasuresEachLevelTheSameWithOneWorkerOrSeveral) {
    app_test::TempDir dir;
    const std::string levels = kLevels + "open_field.json " + kLevels + "walled_field.json " +
                               kLevels + "orbit_still.json";
    const SolveRun one = solve("--jobs 1 " + levels, dir);
    const SolveRun three = solve("--jobs 3 " + levels, dir);
    ASSERT_EQ(one.exit_code, 0) << one.output;
    ASSERT_EQ(three.exit_code, 0) << three.output;
    EXPECT_EQ(one.report["jobs"], 1);
    EXPECT_EQ(three.report["jobs"], 3);
    // The whole arrays are compared, so the order of the levels must match too, not just each
    // level's measures, however the workers finish.
    EXPECT_EQ(one.report["levels"], three.report["levels"]) << "the workers changed a measure";

    const auto& open = one.report["levels"][0];
    EXPECT_EQ(open["level"], "open_field");
    EXPECT_EQ(open["solved"], true);
    EXPECT_EQ(open["straightWins"], true) << "nothing stands between the hand and the goal";
    EXPECT_TRUE(open["narrowestGap"].is_null()) << "no walls, no gap";
    // The straight way from the hand at (0, -3) to the goal at (0, 4) is 7 long.
    EXPECT_NEAR(open["dragLength"].get<double>(), 7.0, 0.5);
    EXPECT_GT(open["hazardClearance"].get<double>(), 0.5);

    const auto& walled = one.report["levels"][1];
    EXPECT_EQ(walled["solved"], true);
    EXPECT_EQ(walled["straightWins"], false) << "the wall stops the straight drag";
    EXPECT_GT(walled["dragLength"].get<double>(), 7.2) << "the way round is longer";
    EXPECT_GE(walled["mostBends"].get<int>(), 1) << "the rope wraps the wall's end";
    EXPECT_GE(walled["tries"].get<int>(), 1);
    // For whole frame counts this means at least as many: the search played no fewer frames than
    // the winning drag took.
    EXPECT_GT(walled["framesSearched"].get<long>(), walled["framesToWin"].get<long>() - 1);
    EXPECT_GE(walled["route"].size(), 2u);
}

// A hazard circles the goal: no drag keeps clear of its ring, so the solver plans through it and
// holds the finger still until the hazard has passed. The straight drag meets the hazard.
TEST(SolveCommand, AGoalGuardedByACirclingHazardIsWonByWaiting) {
    app_test::TempDir dir;
    const SolveRun run = solve("--jobs 1 " + kLevels + "guarded_goal.json", dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto& guarded = run.report["levels"][0];
    EXPECT_EQ(guarded["solved"], true);
    EXPECT_EQ(guarded["straightWins"], false) << "the hazard comes round as the hand gets there";
    // Checked with ASSERT because get<int>() on a null value would throw in the next line.
    ASSERT_TRUE(guarded["waitFrames"].is_number());
    EXPECT_GT(guarded["waitFrames"].get<int>(), 0) << "a drag without a wait meets the hazard";
    EXPECT_GE(guarded["hazardClearance"].get<double>(), 0.15);
}

TEST(SolveCommand, ALevelThatCannotLoadIsNamedAndFailsTheRun) {
    app_test::TempDir dir;
    const SolveRun run = solve(kLevels + "open_field.json " + kLevels + "no_goal.json", dir);
    EXPECT_EQ(run.exit_code, 1);
    // One level's failure does not stop the others: both get an entry in the order given, the good
    // one is still solved, and only the exit code tells of the failure as a whole. The size is
    // asserted first because the lines below index both entries.
    ASSERT_EQ(run.report["levels"].size(), 2u) << run.output;
    EXPECT_EQ(run.report["levels"][0]["solved"], true);
    EXPECT_EQ(run.report["levels"][1]["solved"], false);
    EXPECT_NE(run.report["levels"][1]["error"].get<std::string>().find("no_goal"),
              std::string::npos);
}

}  // namespace
