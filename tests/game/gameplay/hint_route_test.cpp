// The hint's route: dots laid evenly along the level's winning route, shown by the hint button
// for a few seconds and then gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"
#include "gameplay/hint_route.hpp"

namespace {

using engine::Vec3;
using game::HintRoute;

// One route and the dots it must give, listed from the route's start: the test compares them index
// by index, so their order counts.
struct DotCase {
    const char* name;
    std::vector<Vec3> route;
    float spacing;
    std::vector<Vec3> dots;
};

// In the bend case the first leg uses up 0.3 of the 0.5 spacing, so the next dot lies 0.2 up the
// second leg and the one after at 0.7; another step would land at 1.2, past the end at 1, so the
// end point gets the last dot.
TEST(HintRoute, DotsLieEvenlyAlongTheRouteAndEndOnTheGoal) {
    const DotCase cases[] = {
        {"a straight run in whole steps",
         {{0, 0, 0}, {1, 0, 0}},
         0.5f,
         {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}},
        {"a run that ends between steps gets the goal's dot",
         {{0, 0, 0}, {0, 1.3f, 0}},
         0.5f,
         {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0, 1.3f, 0}}},
        {"the spacing carries round a bend",
         {{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 1, 0}},
         0.5f,
         {{0, 0, 0}, {0.3f, 0.2f, 0}, {0.3f, 0.7f, 0}, {0.3f, 1, 0}}},
        {"a lone point is one dot", {{2, 3, 0}}, 0.5f, {{2, 3, 0}}},
        {"no route, no dots", {}, 0.5f, {}},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dots = HintRoute::dot_positions(c.route, c.spacing);
        // The loop below indexes both lists by one counter, so a wrong count has to end the test
        // here.
        ASSERT_EQ(dots.size(), c.dots.size());
        for (std::size_t i = 0; i < dots.size(); ++i) {
            EXPECT_NEAR(dots[i].x, c.dots[i].x, 1e-5f) << "dot " << i;
            EXPECT_NEAR(dots[i].y, c.dots[i].y, 1e-5f) << "dot " << i;
        }
    }
}

// The program reads the route from the level's scene; the Hint button shows it.
TEST(HintRoute, TheHintButtonShowsTheLevelsRouteForAFewSeconds) {
    app_test::TempDir dir;
    std::ifstream in(std::string(GRABLINE_CONTENT_DIR) + "/scenes/levels/level01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    // A route of known length, 3 + 4.5 = 7.5 units, replaces the level's own so that the dots can
    // be counted. A key that does not exist would be added by these lookups rather than fail here.
    level["objects"][0]["overrides"]["Gameplay/HintRoute"]["HintRoute"]["points"] = {
        {0, -3, 0}, {0, 0, 0}, {0, 4.5, 0}};
    app_test::write_file(dir.file("level.json"), level.dump());
    // The Hint button, bottom left of the 540 x 960 screen (y up).
    app_test::write_file(dir.file("tap.json"),
                         R"([{"frame": 10, "pointer": "down", "screen": [120, 52]},
                             {"frame": 11, "pointer": "up", "screen": [120, 52]}])");
    // Each call plays the program from its start with the same tap and reads the state at its last
    // frame, so a later moment needs a longer run.
    const auto run = [&](int frames) {
        const auto r = app_test::run_grabline(
            "--level-file " + dir.file("level.json") + " --headless --frames " +
            std::to_string(frames) + " --prefs " + dir.file("prefs.sqlite") + " --input " +
            dir.file("tap.json") + " --state-out " + dir.file("state.json"));
        // An ASSERT cannot stand here, because the lambda returns a value.
        EXPECT_EQ(r.exit_code, 0) << r.output;
        return app_test::the_component(app_test::read_json(dir.file("state.json"))["report"],
                                       "HintRoute");
    };
    // Nine frames end before the press at frame 10.
    EXPECT_EQ(run(9)["showing"], false);
    const auto shown = run(30);
    EXPECT_EQ(shown["showing"], true);
    EXPECT_EQ(shown["points"].size(), 3u);
    // 7.5 / 0.32 is about 23.4, so 24 dots are the fewest that pass.
    EXPECT_GE(shown["dots"].get<int>(), 7.5 / 0.32) << "a dot every spacing along 7.5 units";
    // Counted from the release at frame 11: four seconds of 60 frames, then ten frames of margin.
    EXPECT_EQ(run(11 + 60 * 4 + 10)["showing"], false) << "gone after its four seconds";
}

}  // namespace
