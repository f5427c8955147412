// The solver's play session on small level files: the layout it reads, its clear errors for a
// level without a hand or a goal, a straight drag that wins, a drag into a hazard that loses, and
// a hazard carried round a turning pivot that physics moves with it, and a wall that stops the
// hand as it stops a player's.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_script.hpp"
#include "level_session.hpp"

namespace solver {
namespace {

const std::string kLevels = std::string(GRABLINE_TEST_DATA_DIR) + "/levels/";

class SolverLevelSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LevelSession::prepare(GRABLINE_CONTENT_DIR, error)) << error;
    }

    // Plays a drag along `points` (one step a frame from frame 5), long enough for the run back.
    PlayResult drag(LevelSession& session, const std::vector<engine::Vec2>& points) {
        std::string error;
        const auto events = engine::drag_events(5, resample_points(points), 1);
        const PlayResult result = session.play(events, events.back().frame + 600, error);
        EXPECT_EQ(error, "");
        return result;
    }

    static std::vector<engine::Vec2> resample_points(const std::vector<engine::Vec2>& points) {
        std::vector<engine::Vec2> out{points.front()};
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= 40; ++k)
                out.push_back(points[i - 1] + (points[i] - points[i - 1]) * (k / 40.0f));
        return out;
    }
};

TEST_F(SolverLevelSession, ReadsTheHandTheGoalAndTheHazards) {
    LevelSession session;
    std::string error;
    ASSERT_TRUE(session.load(kLevels + "open_field.json", error)) << error;
    const LevelLayout& layout = session.layout();
    EXPECT_NEAR(layout.hand.x, 0, 1e-4f);
    EXPECT_NEAR(layout.hand.y, -3, 1e-4f);
    EXPECT_NEAR(layout.goal.y, 4, 1e-4f);
    int hazards = 0;
    for (const auto& o : layout.obstacles) {
        if (o.kind != ObstacleKind::hazard) continue;
        ++hazards;
        EXPECT_NEAR(o.centre.x, 2.5f, 1e-4f);
        EXPECT_NEAR(distance_to(o, {2.5f, 0.0f}), 1.0f - 0.36f, 1e-3f) << "0.72 wide, scaled";
        EXPECT_FALSE(o.moves());
    }
    EXPECT_EQ(hazards, 1);
}

TEST_F(SolverLevelSession, ALevelWithoutAHandOrAGoalIsRefusedByName) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"no_goal.json", "no goal"},
        {"no_hand.json", "no rope with a hand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LevelSession session;
        std::string error;
        EXPECT_FALSE(session.load(kLevels + c.file, error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(SolverLevelSession, AStraightDragWinsAndADragIntoAHazardLoses) {
    LevelSession session;
    std::string error;
    ASSERT_TRUE(session.load(kLevels + "open_field.json", error)) << error;

    const PlayResult win = drag(session, {{0, -3}, {0, 4}});
    EXPECT_TRUE(win.won);
    EXPECT_FALSE(win.lost);
    EXPECT_EQ(win.bends_at_grab, 0);
    EXPECT_EQ(win.most_bends, 0);
    EXPECT_NEAR(win.hand_travel, 7.0f - 0.77f, 0.3f) << "up to where the hand meets the goal";
    // The nearest the hand came to the hazard: 2.5 to the side at its nearest, less both halves.
    EXPECT_NEAR(win.clearance, 2.5f - 0.36f - 0.45f, 0.1f);

    const PlayResult loss = drag(session, {{0, -3}, {2.5f, -1.0f}});
    EXPECT_TRUE(loss.lost);
    EXPECT_FALSE(loss.won);

    // The session plays each drag on a fresh copy: the loss leaves nothing behind.
    EXPECT_TRUE(drag(session, {{0, -3}, {0, 4}}).won);
}

// The session drags the hand as the game does: a wall across the way (y = 1, x from -4 to 2)
// stops it, and the same drag round the wall's end wins.
TEST_F(SolverLevelSession, AWallStopsTheDragThatAPlayerCouldNotMake) {
    LevelSession session;
    std::string error;
    ASSERT_TRUE(session.load(kLevels + "walled_field.json", error)) << error;

    const PlayResult through = drag(session, {{0, -3}, {0, 4}});
    EXPECT_FALSE(through.won);
    EXPECT_FALSE(through.lost);
    EXPECT_NEAR(through.hand_travel, 3.0f + 1.0f - 0.2f - 0.45f, 0.05f)
        << "up to the wall's lower face, no farther";

    const PlayResult around = drag(session, {{0, -3}, {3, 0}, {3, 2}, {0, 4}});
    EXPECT_TRUE(around.won);
    EXPECT_GE(around.bends_at_grab, 1) << "the rope wraps round the wall's end";
}

TEST_F(SolverLevelSession, AHazardCarriedRoundAPivotTravelsItsRing) {
    for (const char* file : {"orbit.json", "orbit_still.json"}) {
        SCOPED_TRACE(file);
        const bool turning = std::string(file) == "orbit.json";
        LevelSession session;
        std::string error;
        ASSERT_TRUE(session.load(kLevels + file, error)) << error;
        const Obstacle* ring = nullptr;
        for (const auto& o : session.layout().obstacles)
            if (o.kind == ObstacleKind::hazard) ring = &o;
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->moves(), turning);
        if (turning) {
            EXPECT_NEAR(ring->centre.x, 1.5f, 1e-3f);
            EXPECT_NEAR(ring->centre.y, -1.5f, 1e-3f);
            EXPECT_NEAR(ring->orbit_radius, 1.5f, 1e-3f);
            EXPECT_NEAR(distance_to(*ring, {0, -1.5f}), 0, 1e-3f) << "the rope's start is on it";
        }
        // Left alone for three seconds, the turning hazard comes round across the rope (the rope
        // runs from the anchor to the hand at (0, -3)); the still one never does.
        const PlayResult idle = session.play({}, 180, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(idle.lost, turning);
        EXPECT_FALSE(idle.won);
    }
}

}  // namespace
}  // namespace solver
