// The loss as the player sees it: the program hides the gameplay objects the moment the rope or
// the hand touches a hazard, and in the second before the lost panel the loss effect shows a
// copy of the rope and the hand where they were, with a flash on the point that touched.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/run_grabline.hpp"
#include "app/state_dump_reading.hpp"

namespace app_test {
namespace {

struct LossCase {
    const char* name;
    const char* scene;
    const char* input;
    bool hand_touched;
};

const LossCase kLosses[] = {
    {"the rope meets a hazard", "Level02", "lose_rope_level02.json", false},
    {"the hand meets a hazard", "Level03", "lose_hand_level03.json", true},
};

nlohmann::json run_until(const LossCase& c, int frames, const TempDir& dir) {
    const std::string out = dir.file(std::string(c.scene) + std::to_string(frames) + ".json");
    const RunResult r =
        run_grabline(std::string("--scene ") + c.scene + " --headless --frames " +
                     std::to_string(frames) + " --prefs " + dir.file("prefs.sqlite") + " --input " +
                     GRABLINE_TEST_DATA_DIR + "/e2e/" + c.input + " --state-out " + out);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    return read_json(out);
}

float distance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[1].get<float>() - b[1].get<float>());
}

TEST(LossEffect, ShowsTheRopeTheHandAndTheTouchingPointBeforeThePanel) {
    for (const LossCase& c : kLosses) {
        SCOPED_TRACE(c.name);
        TempDir dir;

        const auto before = run_until(c, 8, dir)["report"];
        EXPECT_EQ(the_component(before, "LevelHandler")["outcome"], "None");
        EXPECT_EQ(the_component(before, "LossEffect")["shown"], false)
            << "nothing of it shows during play";

        // Frame 32: the loss has happened (about frame 20) and its panel is not up yet.
        const auto whole = run_until(c, 32, dir);
        const auto& after = whole["report"];
        ASSERT_EQ(the_component(after, "LevelHandler")["outcome"], "Lost");
        EXPECT_EQ(the_component(after, "GameManager")["panel"], "None");
        const auto effect = the_component(after, "LossEffect");
        ASSERT_EQ(effect["shown"], true);

        // The copy is the rope as it was: from the anchor through its bends to the hand.
        const auto rope = the_component(after, "Rope");
        const auto& rope_points = rope["ropePositions"];
        const auto hand = whole["objects"][rope["player"].get<std::string>()]["position"];
        ASSERT_EQ(effect["points"].size(), rope_points.size());
        EXPECT_LT(distance(effect["points"].front(), nlohmann::json::array({0, 0})), 1e-4f);
        for (std::size_t i = 0; i + 1 < rope_points.size(); ++i)
            EXPECT_LT(distance(effect["points"][i], rope_points[i]), 1e-4f) << "point " << i;
        EXPECT_LT(distance(effect["points"].back(), hand), 1e-4f);
        EXPECT_LT(distance(effect["hand"], hand), 1e-4f);

        const auto& touch = effect["touch"];
        if (c.hand_touched) {
            // On the edge of the hand's box (0.9 wide), toward the hazard.
            const float dx = std::fabs(touch[0].get<float>() - hand[0].get<float>());
            const float dy = std::fabs(touch[1].get<float>() - hand[1].get<float>());
            EXPECT_NEAR(std::max(dx, dy), 0.45f, 0.01f);
        } else {
            // Where the rope's last stretch met the hazard: on the line from its last fixed
            // point to the hand, and not at the hand.
            const auto& points = effect["points"];
            const auto& a = points[points.size() - 2];
            const auto& b = points.back();
            EXPECT_NEAR(distance(a, touch) + distance(touch, b), distance(a, b), 1e-3f);
            EXPECT_GT(distance(touch, b), 0.1f);
        }

        const auto later = run_until(c, 150, dir)["report"];
        EXPECT_EQ(the_component(later, "GameManager")["panel"], "Lost");
        EXPECT_EQ(the_component(later, "LossEffect")["shown"], true)
            << "the copy stays under the panel";
    }
}

}  // namespace
}  // namespace app_test
